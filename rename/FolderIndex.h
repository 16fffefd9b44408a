#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::rename {

// One folder's page of the journal: the folder's path, and its runs from the oldest to the
// newest, each with whether it was undone. Small, so that asking whether a folder has a run to
// undo reads one short file.
struct FolderIndex {
    enum class State : std::uint8_t { Recorded = 1, Undone = 2 };
    struct Run {
        std::uint64_t id;  // also orders the runs of every folder, oldest first
        State state;
    };
    static constexpr std::string_view kMagic = "NMVXJIX1";

    std::string path;
    std::vector<Run> runs;

    std::string Bytes() const;
    // Nothing when the bytes are not a whole index.
    static std::optional<FolderIndex> Parse(std::string_view bytes);
};

}  // namespace nomvex::rename
