/*
 * Reads the folder to its end on construction, packing the visible names into one buffer with
 * their types in a parallel vector; Next walks both.
 */
#include "FolderEntries.h"

#include <cstring>

namespace nomvex::forms {

FolderEntries::FolderEntries(const std::string& path) : m_path(path), m_reader(path) {
    while (const auto entry = m_reader.Next()) {
        if (entry->name[0] == '.') {
            continue;  // hidden: no list shows it
        }
        m_names.append(entry->name).push_back('\0');
        m_types.push_back(entry->type);
    }
}

std::optional<DirectoryReader::Entry> FolderEntries::Next() {
    if (m_next == m_types.size()) {
        return std::nullopt;
    }
    const char* name = m_names.data() + m_at;
    const std::size_t size = std::strlen(name);
    // Steps over the NUL too: "ab" at 0 puts the next name at 3.
    m_at += size + 1;
    return DirectoryReader::Entry{{name, size}, m_types[m_next++]};
}

}  // namespace nomvex::forms
