#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nomvex::forms {

// The placement of a help window, as the help engine's HELPWININFO record gives it: position
// and size in 1024ths of the screen, how to show the window, and the window's name. In its
// narrow form, the one the engine is handed, it is six 32-bit little-endian integers and the
// name's bytes from byte 24; with the two-byte name the record has, 26 bytes in all.
struct HelpWinInfo {
    static constexpr std::int32_t kNarrowSize = 26;
    static constexpr std::size_t kNameOffset = 24;

    std::int32_t wStructSize = kNarrowSize;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t wMax = 0;
    std::array<char, 2> rgchMember{};

    std::vector<std::uint8_t> NarrowBytes() const {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(kNarrowSize);
        for (const std::int32_t field : {wStructSize, x, y, dx, dy, wMax}) {
            const auto value = static_cast<std::uint32_t>(field);
            for (int shift = 0; shift < 32; shift += 8) {
                bytes.push_back(static_cast<std::uint8_t>(value >> shift));
            }
        }
        bytes.push_back(static_cast<std::uint8_t>(rgchMember[0]));
        bytes.push_back(static_cast<std::uint8_t>(rgchMember[1]));
        return bytes;
    }

    // The record in a narrow form, or nothing when it is shorter than the fields or says it
    // is. windowName gets the name up to its NUL, within the size that the record gives
    // itself: a caller may give a longer name than two bytes and a size to match.
    static std::optional<HelpWinInfo> FromNarrowBytes(const std::vector<std::uint8_t>& bytes,
                                                      std::string& windowName) {
        if (bytes.size() < static_cast<std::size_t>(kNarrowSize)) {
            return std::nullopt;
        }
        auto field = [&bytes](std::size_t index) {
            std::uint32_t value = 0;
            for (std::size_t i = 0; i < 4; ++i) {
                value |= static_cast<std::uint32_t>(bytes[index * 4 + i]) << (8 * i);
            }
            return static_cast<std::int32_t>(value);
        };
        HelpWinInfo info;
        info.wStructSize = field(0);
        if (info.wStructSize < kNarrowSize) {
            return std::nullopt;
        }
        info.x = field(1);
        info.y = field(2);
        info.dx = field(3);
        info.dy = field(4);
        info.wMax = field(5);
        info.rgchMember = {static_cast<char>(bytes[24]), static_cast<char>(bytes[25])};
        const std::size_t end = std::min(bytes.size(), static_cast<std::size_t>(info.wStructSize));
        windowName.clear();
        for (std::size_t i = kNameOffset; i < end && bytes[i] != 0; ++i) {
            windowName.push_back(static_cast<char>(bytes[i]));
        }
        return info;
    }
};

}  // namespace nomvex::forms
