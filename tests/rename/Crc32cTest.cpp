#include "rename/Crc32c.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace nomvex::rename {
namespace {

// A bit at a time, straight from the polynomial (0x1EDC6F41, reflected 0x82F63B78).
std::uint32_t BitByBit(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0x82F63B78u : crc >> 1;
        }
    }
    return ~crc;
}

TEST(Crc32c, GivesTheStandardCheckValueAndAgreesWithTheBitwiseForm) {
    EXPECT_EQ(Crc32c("123456789"), 0xE3069283u);
    EXPECT_EQ(Crc32c(""), 0u);
    // Every length around the eight-byte steps, and bytes of every value.
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        bytes.push_back(static_cast<char>(i * 37 + 11));
        ASSERT_EQ(Crc32c(bytes), BitByBit(bytes)) << i;
    }
    // Carried on over pieces, as over one run of bytes.
    EXPECT_EQ(Crc32c(bytes.substr(100), Crc32c(bytes.substr(0, 100))), Crc32c(bytes));
}

}  // namespace
}  // namespace nomvex::rename
