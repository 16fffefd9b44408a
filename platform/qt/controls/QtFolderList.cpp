#include "platform/qt/controls/QtFolderList.h"

#include "base/NameFolding.h"
#include "base/PathNames.h"
#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/ControlColors.h"
#include "platform/qt/controls/Raise.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <climits>

namespace nomvex::qtui {

namespace {

constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndent = 10;  // pixels a row sits further in than its parent

// Draws each row further in by its depth, as a tree without the tree's lines.
class IndentDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem shifted(option);
        shifted.rect.setLeft(option.rect.left() + index.data(kLevelRole).toInt() * kIndent);
        QStyledItemDelegate::paint(painter, shifted, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += index.data(kLevelRole).toInt() * kIndent;
        return size;
    }
};

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The names of a path's folders, root first: "/home/ann" gives "home", "ann".
std::vector<std::string> Components(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos < path.size()) {
        const std::size_t end = std::min(path.find('/', pos), path.size());
        if (end > pos) {
            parts.emplace_back(path.substr(pos, end - pos));
        }
        pos = end + 1;
    }
    return parts;
}

}  // namespace

std::string ResolvePath(std::string_view from, std::string_view path) {
    std::vector<std::string> parts;
    if (path.empty() || path[0] != '/') {
        parts = Components(from);
    }
    for (auto& part : Components(path)) {
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string resolved;
    for (const auto& part : parts) {
        resolved += "/" + part;
    }
    return resolved.empty() ? "/" : resolved;
}

std::vector<std::string> ListSubfolders(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> found;  // folded name, name
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return {};
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;  // hidden, and "." and ".."
        }
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            folder = ::fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (folder) {
            found.emplace_back(base::FoldName(entry->d_name), entry->d_name);
        }
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& [folded, name] : found) {
        names.push_back(std::move(name));
    }
    return names;
}

QtFolderList::QtFolderList(QWidget* parent) : WithColors(parent, Field()) {
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    char cwd[PATH_MAX];
    m_path = ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
    Fill();
}

bool QtFolderList::SetPath(std::string_view path) {
    const std::string resolved = ResolvePath(m_path, path);
    if (!IsFolder(resolved)) {
        return false;
    }
    const bool changed = resolved != m_path;
    m_path = resolved;
    Fill();
    if (changed) {
        Raise(OnChange);
    }
    return true;
}

void QtFolderList::Refresh() {
    Fill();
}

void QtFolderList::Fill() {
    m_rows.clear();
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    const auto add = [&](std::string path, const QString& text, int level, const QIcon& icon) {
        auto* item = new QListWidgetItem(icon, text, this);
        item->setData(kLevelRole, level);
        m_rows.push_back(std::move(path));
    };
    add("/", QStringLiteral("/"), 0, open);
    std::string path;
    int level = 0;
    for (const auto& part : Components(m_path)) {
        path += "/" + part;
        add(path, ReadableName(part), ++level, open);
    }
    m_currentRow = static_cast<int>(m_rows.size()) - 1;
    for (const auto& name : ListSubfolders(m_path)) {
        add(base::JoinPath(m_path, name), ReadableName(name), level + 1, closed);
    }
    setCurrentRow(m_currentRow);
}

void QtFolderList::Open(int row) {
    if (row >= 0 && row < Count()) {
        // A copy: opening refills the rows.
        const std::string path = m_rows[static_cast<std::size_t>(row)];
        SetPath(path);
    }
}

void QtFolderList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Open(currentRow());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void QtFolderList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            Open(index.row());
            event->accept();
            return;
        }
    }
    QListWidget::mouseDoubleClickEvent(event);
}

}  // namespace nomvex::qtui
