#pragma once

#include "DirectoryReader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace nomvex::forms {

// One reading of a folder, kept: the entries it gave that are not hidden (names starting with
// '.'), in the folder's order, and the reader that is still open on the folder, so that a
// second list of the same folder can be made from this reading instead of reading the folder
// again. A reading that failed part way keeps the entries before the failure and its error.
class FolderEntries {
public:
    explicit FolderEntries(const std::string& path);

    const std::string& Path() const { return m_path; }
    // The open folder; its reading is done.
    DirectoryReader& Reader() { return m_reader; }
    std::size_t Count() const { return m_types.size(); }

    // The entries one by one, as the reader gave them; none after the last.
    std::optional<DirectoryReader::Entry> Next();
    // Next gives the first entry again.
    void Restart() { m_next = m_at = 0; }
    // Hands over the open folder; the entries stay readable through Next.
    DirectoryReader TakeReader() { return std::move(m_reader); }

private:
    std::string m_path;
    DirectoryReader m_reader;
    std::string m_names;  // each ended by a NUL
    std::vector<unsigned char> m_types;
    std::size_t m_next = 0, m_at = 0;
};

}  // namespace nomvex::forms
