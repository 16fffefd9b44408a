#include "platform/qt/controls/QtFolderList.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/ControlColors.h"
#include "platform/qt/controls/CurrentFolder.h"
#include "platform/qt/controls/Raise.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPolygon>
#include <QScrollBar>
#include <QStyledItemDelegate>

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
        shifted.state &= ~QStyle::State_HasFocus;  // drawn below, the same in every style
        QStyledItemDelegate::paint(painter, shifted, index);
        // The current row of a focused list: a dotted frame in the row's text colour, which
        // some styles (Fusion) leave out of item views.
        if (option.state & QStyle::State_HasFocus) {
            const bool selected = option.state & QStyle::State_Selected;
            painter->save();
            painter->setPen(
                QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 1,
                     Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(shifted.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += index.data(kLevelRole).toInt() * kIndent;
        return size;
    }
};

// A folder's picture, 16 pixels square, drawn here rather than taken from the desktop's icon
// theme, whose look-up costs the program more memory than its whole folder list. Open, the
// folder's front is tilted back.
QIcon FolderPicture(bool open) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QColor edge(0x9A, 0x7B, 0x1C), back(0xE8, 0xC1, 0x4A), front(0xF7, 0xD8, 0x6A);
    painter.setPen(edge);
    painter.setBrush(back);
    painter.drawPolygon(QPolygon({{1, 3}, {6, 3}, {7, 4}, {14, 4}, {14, 13}, {1, 13}}));
    painter.setBrush(front);
    if (open) {
        painter.drawPolygon(QPolygon({{3, 7}, {15, 7}, {13, 13}, {1, 13}}));
    } else {
        painter.drawRect(1, 6, 13, 7);
    }
    return QIcon(picture);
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
    // The reading stays, for a file list made next in the same window to start from.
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
    (void)m_model.TakeReading();  // a folder's whole reading is not kept beyond Change
    return true;
}

void QtFolderList::Refresh() {
    RefreshKeepingView([this] { m_model.Refresh(); });
}

void QtFolderList::Refresh(forms::FolderEntries reading) {
    RefreshKeepingView([&] { m_model.Refresh(std::move(reading)); });
}

void QtFolderList::RefreshKeepingView(const std::function<void()>& read) {
    const int row = currentRow();
    const std::string on = row >= 0 && row < Count() ? Entry(row) : std::string();
    const int scrolled = verticalScrollBar()->value();
    read();
    Fill();
    for (int i = 0; i < Count(); ++i) {
        if (Entry(i) == on) {
            setCurrentRow(i);
            break;
        }
    }
    verticalScrollBar()->setValue(scrolled);
}

void QtFolderList::showEvent(QShowEvent* event) {
    (void)m_model.TakeReading();  // no file list took it: the folder's whole reading goes
    WithColors::showEvent(event);
}

void QtFolderList::Fill() {
    clear();
    static const QIcon open = FolderPicture(true);
    static const QIcon closed = FolderPicture(false);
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
