#pragma once

#include "DirectoryReader.h"
#include "FolderEntries.h"
#include "NamePattern.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
    // When the folder is read: as it is opened, or first by Refresh, for a caller that reads
    // it under a lock of its own.
    enum class Reading { Now, Later };
    FileListModel() = default;
    FileListModel(std::string path, std::string_view pattern, Reading reading = Reading::Now);
    // Lists the folder that folder has open, found at path, for a caller that holds the
    // folder open already and must not look its path up again.
    FileListModel(std::string path, DirectoryReader folder, std::string_view pattern,
                  Reading reading = Reading::Now);

    // Lists the folder of a reading already made, without reading the folder again.
    FileListModel(FolderEntries reading, std::string_view pattern);

    void SetPath(std::string path);
    // Lists the folder of a reading already made, without reading the folder again; the
    // folder stays open from that reading on.
    void SetPath(FolderEntries reading);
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

    std::size_t Count() const { return m_count; }
    // Valid until the list is read again.
    std::string_view Entry(std::size_t i) const {
        assert(i < m_count);
        return std::string_view(At(m_listed[i].place & ~kKeyKept));
    }
    std::vector<std::string_view> Entries() const;

    // Names are kept in blocks of this size, so that a growing list is never copied whole.
    static constexpr std::uint32_t kBlockBits = 16;

private:
    // One listed name: its place in the blocks, and eight bytes of its folded key as a
    // number in two halves, for the sort. Twelve bytes, so that a long list stays small.
    struct Listed {
        std::uint32_t high, low;
        std::uint32_t place;
    };
    // Set in a place when the name's folded key is kept right after it; otherwise the key is
    // the name with its ASCII letters lowered, as for every ASCII name.
    static constexpr std::uint32_t kKeyKept = 0x8000'0000u;
    struct Free {
        void operator()(Listed* listed) const;
    };

    void Read();
    template <typename NextEntry>
    void ReadFrom(NextEntry next);
    bool Add(Listed listed);
    // Keeps a NUL-ended text in the blocks; returns where, or nothing when they are full.
    std::optional<std::uint32_t> Keep(std::string_view text);
    const char* At(std::uint32_t place) const {
        return m_blocks[place >> kBlockBits].get() + (place & ((1u << kBlockBits) - 1));
    }

    std::string m_path;
    std::string m_patternText;
    NamePattern m_pattern;
    DirectoryReader m_folder;
    // Every listed name once, each ended by a NUL, in the order the folder gave them.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_inUse = 0;   // blocks that hold names of the list
    std::uint32_t m_used = 0;  // of the last of them
    // In display order. Grown with realloc, which moves a large array's pages instead of
    // copying them, so that growing never holds the old and the new array at once.
    std::unique_ptr<Listed[], Free> m_listed;
    std::size_t m_count = 0, m_capacity = 0;
};

}  // namespace nomvex::forms
