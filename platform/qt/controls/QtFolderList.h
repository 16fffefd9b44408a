#pragma once

#include <QListWidget>
#include "platform/qt/controls/ControlColors.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::qtui {

// The folder list: the current folder's ancestors from the root down, the folder itself,
// then its subfolders one step further in, sorted by name with case ignored and hidden ones
// left out. A double click or Enter on a row opens that folder. Change follows every change
// of the path, by the user or by the program. Paths are bytes, absolute.
class QtFolderList final : public WithColors<QListWidget> {
    Q_OBJECT
public:
    explicit QtFolderList(QWidget* parent = nullptr);

    const std::string& Path() const { return m_path; }
    // Opens a folder: an absolute path, or one relative to the current path; "." and ".."
    // are resolved by name. False, and nothing changes, when it is not a folder that can be
    // entered.
    bool SetPath(std::string_view path);

    // Every row, ancestors and subfolders alike, as the full path it opens.
    int Count() const { return static_cast<int>(m_rows.size()); }
    const std::string& Entry(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }
    // The row of the current folder; the rows after it are its subfolders.
    int CurrentFolderRow() const { return m_currentRow; }
    // Reads the subfolders again.
    void Refresh();

    std::function<void()> OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Fill();
    void Open(int row);

    std::string m_path;
    std::vector<std::string> m_rows;
    int m_currentRow = -1;
};

// The absolute path that a path names from a folder, with ".", ".." and repeated '/'
// resolved by name; the root's ".." is the root.
std::string ResolvePath(std::string_view from, std::string_view path);

// A folder's subfolders (links to folders included, hidden ones not), sorted by name with
// case ignored and ties broken by the exact bytes. Empty when it cannot be read.
std::vector<std::string> ListSubfolders(const std::string& folder);

}  // namespace nomvex::qtui
