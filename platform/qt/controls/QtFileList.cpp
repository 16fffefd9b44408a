/*
 * Shows one folder's files in a list view. The list owns m_model, and FileListItems hands its
 * entries to the view by reference, keeping no copy of its own. Each change of m_model therefore
 * runs inside FileListItems::Reset, which tells the view that its rows are no longer valid.
 * m_rereading is set around the later changes, so that a selection put back by the program does
 * not raise OnClick.
 */
#include "platform/qt/controls/QtFileList.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/ControlColors.h"
#include "platform/qt/controls/CurrentFolder.h"
#include "platform/qt/controls/Raise.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QScrollBar>

namespace nomvex::qtui {

// The entries of a file list model as rows of a Qt view.
class FileListItems final : public QAbstractListModel {
public:
    FileListItems(const forms::FileListModel& model, QObject* parent)
        : QAbstractListModel(parent), m_model(model) {}

    // A flat list: rows exist only under the invalid root index, so an entry has no children.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_model.Count());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // A row beyond the count gives an empty value instead of reaching into the model.
        if (role != Qt::DisplayRole || !index.isValid() ||
            static_cast<std::size_t>(index.row()) >= m_model.Count()) {
            return {};
        }
        return ReadableName(m_model.Entry(static_cast<std::size_t>(index.row())));
    }

    // Wraps a change of the model, so the view drops its rows and selection first.
    template <typename Change>
    void Reset(Change change) {
        beginResetModel();
        change();
        endResetModel();
    }

private:
    const forms::FileListModel& m_model;
};

QtFileList::QtFileList(std::string_view pattern, QWidget* parent,
                       std::optional<forms::FolderEntries> reading)
    : WithColors(parent, Field()), m_items(new FileListItems(m_model, this)) {
    // Must come before the connect below: setModel gives the view a new selection model, and a
    // connection to an earlier one would never report this list's selections.
    setModel(m_items);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                // Clearing the selection also signals, but with nothing newly selected, so it
                // raises no OnClick.
                if (!m_rereading && !selected.isEmpty()) {
                    Raise(OnClick);
                }
            });
    const std::string start = CurrentFolder();
    m_items->Reset([&] {
        // A reading of another folder is passed over and the current folder is read instead; the
        // paths must match exactly.
        if (reading && reading->Path() == start) {
            m_model = forms::FileListModel(std::move(*reading), pattern);
        } else {
            m_model = forms::FileListModel(start, pattern);
        }
    });
}

QtFileList::~QtFileList() = default;

void QtFileList::SetPath(std::string path) {
    m_rereading = true;
    m_items->Reset([&] { m_model.SetPath(std::move(path)); });
    m_rereading = false;
}

void QtFileList::SetPath(std::string path, std::optional<forms::FolderEntries> reading) {
    // Without a reading of exactly this path the folder is read from disk by the other overload.
    // Past this check the reading names the same folder, so path itself is no longer needed.
    if (!reading || reading->Path() != path) {
        SetPath(std::move(path));
        return;
    }
    m_rereading = true;
    m_items->Reset([&] { m_model.SetPath(std::move(*reading)); });
    m_rereading = false;
}

void QtFileList::SetPattern(std::string_view pattern) {
    m_rereading = true;
    m_items->Reset([&] { m_model.SetPattern(pattern); });
    m_rereading = false;
}

void QtFileList::Refresh() {
    m_rereading = true;
    m_items->Reset([&] { m_model.Refresh(); });
    m_rereading = false;
}

// Remembers entries by name, as row numbers shift when files come and go: with b selected in a, b,
// c, deleting a moves b from row 1 to row 0, where IndexOf finds it again. The names are copied
// before the reset, because it replaces the entries they come from.
void QtFileList::RefreshKeepingView(std::optional<forms::FolderEntries> reading) {
    const std::string selected = FileName();
    const QModelIndex top = indexAt(QPoint(0, 0));
    const std::string atTop = top.isValid()
                                  ? std::string(m_model.Entry(static_cast<std::size_t>(top.row())))
                                  : std::string();
    const int scrolled = verticalScrollBar()->value();
    m_rereading = true;
    m_items->Reset([&] {
        if (reading && reading->Path() == m_model.Path()) {
            m_model.SetPath(std::move(*reading));
        } else {
            m_model.Refresh();
        }
    });
    if (const int index = selected.empty() ? -1 : IndexOf(selected); index >= 0) {
        SetListIndex(index);
    }
    // Cleared only after the selection is back, or SetListIndex would raise OnClick for an entry
    // the user did not pick anew.
    m_rereading = false;
    // Done after the selection is restored, since making an entry current can itself scroll the
    // view.
    if (const int index = atTop.empty() ? -1 : IndexOf(atTop); index >= 0) {
        scrollTo(m_items->index(index), QAbstractItemView::PositionAtTop);
    } else {
        verticalScrollBar()->setValue(scrolled);
    }
}

int QtFileList::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < m_model.Count(); ++i) {
        if (m_model.Entry(i) == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int QtFileList::ListIndex() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void QtFileList::SetListIndex(int index) {
    // Any index out of range, -1 included, deselects.
    if (index < 0 || static_cast<std::size_t>(index) >= m_model.Count()) {
        selectionModel()->clear();
        return;
    }
    // In single selection mode the current entry also becomes the selected one, so a newly
    // selected entry raises OnClick here just as a user's choice does.
    setCurrentIndex(m_items->index(index));
}

std::string QtFileList::FileName() const {
    const int index = ListIndex();
    return index >= 0 ? std::string(m_model.Entry(static_cast<std::size_t>(index))) : std::string();
}

QString QtFileList::ShownText(std::size_t index) const {
    return m_items->data(m_items->index(static_cast<int>(index)), Qt::DisplayRole).toString();
}

}  // namespace nomvex::qtui
