/*
 * Turns byte strings into Qt text and back without failing on bad input. Decode walks the bytes,
 * asks SequenceAt for a strict UTF-8 sequence at each position, and falls back to a single byte of
 * code page 1252 where there is none. Going back gives UTF-8, so bytes read through the fallback
 * do not return as they were.
 */
#include "platform/qt/controls/BytesText.h"

#include <array>
#include <cstdint>

namespace nomvex::qtui {

namespace {

// Windows-1252 from 0x80 to 0x9F; 0 where the code page defines nothing.
constexpr std::array<char16_t, 32> kHigh1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at text[pos], 0 when none starts there. Strict:
// no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t SequenceAt(std::string_view text, std::size_t pos, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char b0 = byte(0);
    const std::size_t left = text.size() - pos;
    if (b0 < 0x80) {
        code = b0;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        // E0 followed by less than A0 would encode a value below 0x800, and ED followed by more
        // than 9F a surrogate.
        low = b0 == 0xE0 ? 0xA0 : 0x80;
        high = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        low = b0 == 0xF0 ? 0x90 : 0x80;
        high = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first, which keeps byte(1) from reading past the end.
    if (left < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(byte(i))) {
            return 0;
        }
    }
    // The mask keeps the lead byte's payload: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    code = b0 & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (byte(i) & 0x3F);
    }
    return length;
}

QString Decode(std::string_view bytes, bool showControls) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        char32_t code = 0;
        const std::size_t length = SequenceAt(bytes, pos, code);
        if (length == 0) {
            const auto b = static_cast<unsigned char>(bytes[pos]);
            // A byte below 0x80 is always a sequence of its own, so the index cannot go negative.
            code = b < 0xA0 ? kHigh1252[b - 0x80] : b;
            if (code == 0) {
                code = 0xFFFD;
            }
            // Only one byte is consumed, so a valid sequence right after a bad byte is still
            // found.
            pos += 1;
        } else {
            pos += length;
        }
        if (showControls && code < 0x20) {
            code = 0x2400 + code;
        } else if (showControls && code == 0x7F) {
            code = 0x2421;
        }
        text.append(QString::fromUcs4(&code, 1));
    }
    return text;
}

}  // namespace

QString TextFromBytes(std::string_view bytes) {
    return Decode(bytes, false);
}

QString ReadableName(std::string_view bytes) {
    return Decode(bytes, true);
}

std::string BytesFromText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace nomvex::qtui
