#pragma once

#include <cstdint>
#include <string_view>

namespace nomvex::rename {

// CRC-32C (Castagnoli, reflected, as iSCSI and ext4 use it), eight bytes a step through
// tables made at compile time: the journal checks every record with it, so it must cost a
// run little beside the rename of a file.
std::uint32_t Crc32c(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace nomvex::rename
