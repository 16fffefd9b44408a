/*
 * Computes a checksum eight bytes a step from tables, then byte by byte for the rest: 20 bytes
 * take two steps and four single ones.
 */
#include "Crc32c.h"

#include <array>
#include <cstddef>

namespace nomvex::rename {

namespace {

using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
    Tables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives all ones when the low bit is set, else 0, which spares a
            // branch: entry 128 shifts down to 1 in seven rounds and becomes 0x82F63B78 in the
            // eighth.
            crc = (crc >> 1) ^ (0x82F63B78u & (0u - (crc & 1u)));
        }
        tables[0][i] = crc;
    }
    for (std::size_t t = 1; t < 8; ++t) {
        for (std::size_t i = 0; i < 256; ++i) {
            const std::uint32_t previous = tables[t - 1][i];
            // Table t holds a byte's effect after t further zero bytes.
            tables[t][i] = (previous >> 8) ^ tables[0][previous & 0xFF];
        }
    }
    return tables;
}

constexpr Tables kTables = MakeTables();

}  // namespace

std::uint32_t Crc32c(std::string_view bytes, std::uint32_t crc) {
    // Undone on return, so an earlier result passed as crc continues that checksum, and empty
    // input returns it unchanged.
    crc = ~crc;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    const auto& t = kTables;
    while (left >= 8) {
        const std::uint32_t low = crc ^ (std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 |
                                         std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24);
        // The first byte has seven after it and so takes t[7], the last t[0].
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^
              t[4][low >> 24] ^ t[3][at[4]] ^ t[2][at[5]] ^ t[1][at[6]] ^ t[0][at[7]];
        at += 8;
        left -= 8;
    }
    while (left-- > 0) {
        crc = (crc >> 8) ^ t[0][(crc ^ *at++) & 0xFF];
    }
    return ~crc;
}

}  // namespace nomvex::rename
