#pragma once

#include "DirectoryReader.h"
#include "NamePattern.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::forms {

// The file list as a window shows it: one folder's files that match a pattern, in display
// order: regular files and symbolic links to regular files, leaving out subfolders, other
// kinds of entry and hidden entries (names starting with '.'); sorted by name with case
// ignored, ties broken by the exact bytes, so the order is always the same. Names keep their
// exact bytes. A folder that cannot be read gives an empty list.
//
// The folder stays open from the reading on: Refresh reads that same folder again, and
// FolderFd lets a caller act on exactly the folder listed, even when its path has since been
// renamed or made to name another folder. Setting the path opens the folder anew.
class FileListModel {
public:
    FileListModel() = default;
    FileListModel(std::string path, std::string_view pattern);

    void SetPath(std::string path);
    void SetPattern(std::string_view pattern);
    // Reads the open folder again with the current pattern; a folder that could not be
    // opened is tried again by its path.
    void Refresh();

    const std::string& Path() const { return m_path; }
    const std::string& Pattern() const { return m_patternText; }
    // The open folder's descriptor, owned by the model; -1 when it could not be opened.
    int FolderFd() const { return m_folder.Fd(); }
    // The errno value of a failed opening or reading of the folder; 0 when there was none.
    int FolderError() const { return m_folder.Error(); }

    std::size_t Count() const { return m_starts.size(); }
    // Valid until the list is read again.
    std::string_view Entry(std::size_t i) const {
        assert(i < m_starts.size());
        return std::string_view(m_names.data() + m_starts[i]);
    }
    std::vector<std::string_view> Entries() const;

private:
    void Read();

    std::string m_path;
    std::string m_patternText;
    NamePattern m_pattern;
    DirectoryReader m_folder;
    // Every listed name once, each ended by a NUL, in the order the folder gave them; the
    // display order is the offsets in m_starts.
    std::string m_names;
    std::vector<std::uint32_t> m_starts;
};

}  // namespace nomvex::forms
