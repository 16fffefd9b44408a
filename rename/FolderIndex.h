#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::rename {

// One folder's page of the journal: the folder's path, and its runs from the oldest to the
// newest, each with how far it was undone, closed by a checksum. Small, so that asking
// whether a folder has a run to undo reads one short file.
struct FolderIndex {
    enum class State : std::uint8_t {
        Recorded = 1,  // no undo has taken it yet
        Settled = 2,   // every file of it went back or stays as it is for good
        Pending = 3,   // undone but for files that a later undo tries again
    };
    struct Run {
        std::uint64_t id;  // also orders the runs of every folder, oldest first
        State state;
    };
    static constexpr std::string_view kMagic = "NMVXJIX2";
    // What journals before the checksums began with; never read.
    static constexpr std::string_view kOlderMagic = "NMVXJIX1";

    std::string path;
    std::vector<Run> runs;

    std::string Bytes() const;
    // Nothing when the bytes are not a whole index whose checksum holds.
    static std::optional<FolderIndex> Parse(std::string_view bytes);
    static bool IsOlderFormat(std::string_view bytes) { return bytes.starts_with(kOlderMagic); }
};

}  // namespace nomvex::rename
