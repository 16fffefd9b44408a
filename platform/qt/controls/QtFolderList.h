#pragma once

#include <QListWidget>
#include "platform/forms/files/FolderListModel.h"
#include "platform/qt/controls/ControlColors.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nomvex::qtui {

// The folder list: the rows of a forms::FolderListModel, the current folder's ancestors from
// the root down, the folder itself, then its subfolders one step further in. A double click
// or Enter on a row opens that folder. Change follows every change of the path, by the user
// or by the program; OpenRefused follows a folder the user chose that cannot be entered.
// Paths are bytes, absolute.
class QtFolderList final : public WithColors<QListWidget> {
    Q_OBJECT
public:
    explicit QtFolderList(QWidget* parent = nullptr);

    const std::string& Path() const { return m_model.Path(); }
    // Opens a folder: an absolute path, or one relative to the current path; "." and ".."
    // are resolved by name. False, and nothing changes, when it is not a folder that can be
    // entered.
    bool SetPath(std::string_view path);
    // Why the last SetPath refused its folder, as an errno value; 0 when it opened it.
    int Refusal() const { return m_model.Refusal(); }

    // Every row, ancestors and subfolders alike, as the full path it opens.
    int Count() const { return static_cast<int>(m_model.Count()); }
    const std::string& Entry(int row) const {
        return m_model.RowAt(static_cast<std::size_t>(row)).path;
    }
    // The row of the current folder; the rows after it are its subfolders.
    int CurrentFolderRow() const { return static_cast<int>(m_model.CurrentFolderRow()); }
    // Reads the subfolders again, keeping the row the user is on and the scroll position.
    void Refresh();
    // The same from a reading of the current folder already made, which the list keeps until
    // it is taken; a reading of another folder is not used.
    void Refresh(forms::FolderEntries reading);
    // The reading of the folder the list has just read: while Change runs, after a Refresh,
    // and from the list's making until it is first shown, so that a file list of the same
    // folder can take it instead of reading it again; none once taken.
    std::optional<forms::FolderEntries> TakeReading() { return m_model.TakeReading(); }

    std::function<void()> OnChange;
    // The path of the row the user chose; Refusal says why it stayed closed.
    std::function<void(const std::string& path)> OnOpenRefused;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Fill();
    // Reads the rows again and fills them, the row the user is on and the scroll position kept.
    void RefreshKeepingView(const std::function<void()>& read);
    void Open(int row);

    forms::FolderListModel m_model;
};

}  // namespace nomvex::qtui
