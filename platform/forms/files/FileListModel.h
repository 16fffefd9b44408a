#pragma once

#include "NamePattern.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::forms {

// Reads one folder's files that match a pattern, in the order a file list shows them:
// regular files and symbolic links to regular files, leaving out subfolders, other kinds of
// entry and hidden entries (names starting with '.'); sorted by name with case ignored,
// ties broken by the exact bytes, so the order is always the same. A folder that cannot be
// read gives an empty list. Names keep their exact bytes.
std::vector<std::string> ListFolder(const std::string& path, const NamePattern& pattern);
// The same, telling through error the errno value of a folder that could not be opened or
// whose reading failed part way (the entries read before the failure are listed), and 0
// when it was read whole.
std::vector<std::string> ListFolder(const std::string& path, const NamePattern& pattern,
                                    int& error);

// The file list as a window shows it: a folder, a pattern and the entries they give. Setting
// either reads the folder again. A folder that cannot be read lists nothing, and FolderError tells
// it from an empty one.
class FileListModel {
public:
    FileListModel() = default;
    FileListModel(std::string path, std::string_view pattern);

    void SetPath(std::string path);
    void SetPattern(std::string_view pattern);
    // Reads the folder again with the current pattern.
    void Refresh();

    const std::string& Path() const { return m_path; }
    const std::string& Pattern() const { return m_patternText; }
    std::size_t Count() const { return m_entries.size(); }
    const std::string& Entry(std::size_t i) const { return m_entries.at(i); }
    const std::vector<std::string>& Entries() const { return m_entries; }
    // The errno value of the last reading when the folder could not be read whole; 0 when it
    // was.
    int FolderError() const { return m_error; }

private:
    std::string m_path;
    std::string m_patternText;
    NamePattern m_pattern;
    std::vector<std::string> m_entries;
    int m_error = 0;
};

}  // namespace nomvex::forms
