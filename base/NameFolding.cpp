/*
 * Turns text into a form in which letter case no longer counts. FoldNameInto picks the path: pure
 * ASCII and invalid UTF-8 are changed byte for byte, while valid UTF-8 is decoded, looked up in a
 * sorted constant table and encoded again. The validity check has to come before decoding, because
 * DecodeUtf8 guards its reads with asserts alone. No state is kept between calls.
 */
#include "NameFolding.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iterator>

namespace nomvex::base {

namespace {

struct FoldRow {
    char32_t from;
    char32_t to;
};

constexpr FoldRow kFoldTable[] = {
#include "CaseFoldTable.inc"
};
// Equal keys would pass this check, and the search would then use the first of them.
static_assert(std::is_sorted(std::begin(kFoldTable), std::end(kFoldTable),
                             [](const FoldRow& a, const FoldRow& b) { return a.from < b.from; }),
              "the lookup below is a binary search");

// The lead byte holds the length mark and the top bits, each later byte six more: U+00E9 gives
// 0xC0 | 3 and 0x80 | 0x29, so C3 A9. The value is not checked here.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

char AsciiLower(char c) {
    // Bytes from 0x80 up fall outside A to Z whether char is signed or not, so pieces of a UTF-8
    // sequence stay whole.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string FoldAscii(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), AsciiLower);
    return folded;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char32_t FoldCodePoint(char32_t c) {
    if (c < 0x80) {
        return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    }
    const auto row = std::lower_bound(std::begin(kFoldTable), std::end(kFoldTable), c,
                                      [](const FoldRow& r, char32_t key) { return r.from < key; });
    // The search stops at the first row not below c, which may be the end or another code point's
    // row.
    return row != std::end(kFoldTable) && row->from == c ? row->to : c;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        // C0 and C1 could only begin overlong forms, and 80 to BF only continue a sequence.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            if (b0 == 0xE0)
                low = 0xA0;  // overlong
            if (b0 == 0xED)
                high = 0x9F;  // surrogates
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            if (b0 == 0xF0)
                low = 0x90;  // overlong
            if (b0 == 0xF4)
                high = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        // A sequence cut short by the end of the text, such as E2 82, stops here before its
        // missing bytes are read.
        if (text.size() - i < length) {
            return false;
        }
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        if (b1 < low || b1 > high) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if (b < 0x80 || b > 0xBF) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

std::size_t Utf8SequenceLength(char lead) {
    const auto b = static_cast<unsigned char>(lead);
    return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    assert(pos < text.size());
    const auto b0 = static_cast<unsigned char>(text[pos]);
    const std::size_t length = Utf8SequenceLength(text[pos]);
    assert(pos + length <= text.size());
    // The mask strips the length mark; E2 82 AC then grows from 0x2 to 0x82 to 0x20AC.
    char32_t c = length == 1 ? b0 : length == 2 ? b0 & 0x1F : length == 3 ? b0 & 0x0F : b0 & 0x07;
    for (std::size_t k = 1; k < length; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
    }
    pos += length;
    return c;
}

bool FoldNameInto(std::string_view name, std::string& folded) {
    // Both bytewise paths write through begin(), so the full length must exist first.
    folded.resize(name.size());
    if (IsAscii(name)) {
        std::transform(name.begin(), name.end(), folded.begin(), AsciiLower);
        return true;
    }
    if (!IsValidUtf8(name)) {
        std::transform(name.begin(), name.end(), folded.begin(), AsciiLower);
        return false;
    }
    // A folded code point may take a different number of bytes, so this path appends. name must
    // not view folded, which is emptied here.
    folded.clear();
    for (std::size_t pos = 0; pos < name.size();) {
        AppendUtf8(folded, FoldCodePoint(DecodeUtf8(name, pos)));
    }
    return true;
}

std::string FoldName(std::string_view name) {
    std::string folded;
    FoldNameInto(name, folded);
    return folded;
}

}  // namespace nomvex::base
