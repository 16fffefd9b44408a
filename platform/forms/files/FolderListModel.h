#pragma once

#include "FolderEntries.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::forms {

// The folder list as a window shows it: the current folder's ancestors from the root down,
// the folder itself, then its subfolders one step further in, sorted by name with case
// ignored and hidden ones left out. Paths are bytes, absolute. The rows are read when the
// path is set and on Refresh, and are a snapshot in between. That reading of the folder is
// kept until it is taken or the folder is read again, so that the file list of the same
// folder can be made from it.
class FolderListModel {
public:
    struct Row {
        std::string path;  // the folder the row opens
        std::string name;  // what the row shows: the folder's own name, "/" for the root
        int level;         // steps below the root
    };

    explicit FolderListModel(std::string path);

    const std::string& Path() const { return m_path; }
    // Opens a folder: an absolute path, or one relative to the current path; "." and ".."
    // are resolved by name. False, and nothing changes, when it is not a folder that can be
    // entered.
    bool SetPath(std::string_view path);
    // Why the last SetPath refused its folder, as an errno value (ENOTDIR for a path that is
    // no folder); 0 when it opened it.
    int Refusal() const { return m_refusal; }
    // Reads the subfolders again.
    void Refresh();
    // Takes the subfolders from a reading of the current folder already made, which the
    // model then keeps as it keeps its own; a reading of another folder is not taken, and the
    // folder is read again instead.
    void Refresh(FolderEntries reading);

    std::size_t Count() const { return m_rows.size(); }
    const Row& RowAt(std::size_t i) const { return m_rows.at(i); }
    // The row of the current folder; the rows after it are its subfolders.
    std::size_t CurrentFolderRow() const { return m_currentRow; }
    // The last reading of the current folder, which the model then no longer keeps; none
    // when it has been taken.
    std::optional<FolderEntries> TakeReading();

private:
    std::string m_path;
    std::vector<Row> m_rows;
    std::size_t m_currentRow = 0;
    int m_refusal = 0;
    std::optional<FolderEntries> m_reading;
};

// The absolute path that a path names from a folder, with ".", ".." and repeated '/'
// resolved by name; the root's ".." is the root.
std::string ResolvePath(std::string_view from, std::string_view path);

// A folder's subfolders (links to folders included, hidden ones not), sorted by name with
// case ignored and ties broken by the exact bytes. Empty when it cannot be read.
std::vector<std::string> ListSubfolders(const std::string& folder);
// The same of a folder already read.
std::vector<std::string> ListSubfolders(FolderEntries& reading);

}  // namespace nomvex::forms
