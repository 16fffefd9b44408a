#include "platform/qt/controls/QtFolderList.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/ControlColors.h"
#include "platform/qt/controls/Raise.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include <unistd.h>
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

std::string CurrentFolder() {
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
}

}  // namespace

QtFolderList::QtFolderList(QWidget* parent)
    : WithColors(parent, Field()), m_model(CurrentFolder()) {
    setItemDelegate(new IndentDelegate(this));
    // Small pictures, so that a row is as high as its text.
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    Fill();
}

bool QtFolderList::SetPath(std::string_view path) {
    const std::string before = m_model.Path();
    if (!m_model.SetPath(path)) {
        return false;
    }
    Fill();
    if (m_model.Path() != before) {
        Raise(OnChange);
    }
    return true;
}

void QtFolderList::Refresh() {
    m_model.Refresh();
    Fill();
}

void QtFolderList::Fill() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    const std::size_t current = m_model.CurrentFolderRow();
    for (std::size_t i = 0; i < m_model.Count(); ++i) {
        const auto& row = m_model.RowAt(i);
        auto* item =
            new QListWidgetItem(i <= current ? open : closed, ReadableName(row.name), this);
        item->setData(kLevelRole, row.level);
    }
    setCurrentRow(CurrentFolderRow());
}

void QtFolderList::Open(int row) {
    if (row >= 0 && row < Count()) {
        // A copy: opening refills the rows.
        const std::string path = Entry(row);
        if (!SetPath(path)) {
            Raise(OnOpenRefused, path);
        }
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
