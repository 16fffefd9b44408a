#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::rename {

// Which renames of one run the undos have done with: the file went back, or it stays as it
// is for good (gone, replaced, its identity unknown). The others are still to undo, or
// pending: a later undo tries them again. One bit a record of the run, in its order, closed
// by a checksum; kept beside the run's file until the run is done with.
struct SettledFiles {
    static constexpr std::string_view kMagic = "NMVXJST2";

    std::vector<bool> settled;

    std::string Bytes() const;
    // Nothing when the bytes are not a whole record whose checksum holds.
    static std::optional<SettledFiles> Parse(std::string_view bytes);
};

}  // namespace nomvex::rename
