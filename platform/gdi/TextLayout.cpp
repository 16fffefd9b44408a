/*
 * Turns UTF-8 text into measured lines, all within the TextLayout constructor. The text is decoded
 * to code points with byte offsets, prefixes are resolved, and each stretch between line breaks
 * goes to AddParagraph, which may split it further between words. Every line ends in FinishLine,
 * which picks the underlined character and updates the largest width. The layout keeps a reference
 * to the font face and AdvanceAt still uses it afterwards, so the face must outlive the layout.
 */
#include "platform/gdi/TextLayout.h"

#include <algorithm>

namespace nomvex::gdi {

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

bool IsBreak(char32_t c) {
    return c == U'\r' || c == U'\n';
}

}  // namespace

std::vector<std::pair<char32_t, std::uint32_t>> DecodeUtf8(std::string_view text) {
    std::vector<std::pair<char32_t, std::uint32_t>> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        // Stays 0 for bytes that cannot start a sequence, 0x80 to 0xC1 and 0xF5 to 0xFF, which
        // makes them invalid below.
        int length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (b < 0x80) {
            length = 1;
            c = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            c = b & 0x1F;
            minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            c = b & 0x0F;
            minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            c = b & 0x07;
            minimum = 0x10000;
        }
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                valid = false;
            } else {
                // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
                c = (c << 6) | (s[i + k] & 0x3F);
            }
        }
        // Rejects values written with more bytes than they need, such as E0 80 80, as well as
        // surrogates and values past the Unicode range.
        if (valid && (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) {
            valid = false;
        }
        if (!valid) {
            out.emplace_back(U'\xFFFD', static_cast<std::uint32_t>(i));
            // Skips one byte only, so a valid character after a broken sequence survives: E2 82 41
            // gives U+FFFD twice and then 'A'.
            ++i;
            continue;
        }
        out.emplace_back(c, static_cast<std::uint32_t>(i));
        i += length;
    }
    return out;
}

TextLayout::TextLayout(FontFace& face, std::string_view text, const TextLayoutOptions& options)
    : m_face(face), m_options(options) {
    const auto decoded = DecodeUtf8(text);
    std::vector<TextChar> chars;
    chars.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const auto [c, offset] = decoded[i];
        if (!m_options.prefixes || c != U'&') {
            chars.push_back({c, false, offset});
            continue;
        }
        if (i + 1 == decoded.size()) {
            break;  // a trailing lone '&' shows nothing
        }
        const auto [next, nextOffset] = decoded[i + 1];
        // The '&' is dropped and the next character takes its place with its own offset. A line
        // break after '&' stays an ordinary break.
        chars.push_back({next, next != U'&' && !IsBreak(next), nextOffset});
        // The pair is consumed together, so "&&&x" gives a plain '&' and then a prefixed 'x'.
        ++i;
    }

    std::size_t begin = 0;
    std::uint32_t sourceBegin = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (m_options.singleLine || !IsBreak(chars[i].code)) {
            continue;
        }
        AddParagraph(chars, begin, i, sourceBegin);
        // CR LF is one break.
        if (chars[i].code == U'\r' && i + 1 < chars.size() && chars[i + 1].code == U'\n') {
            ++i;
        }
        begin = i + 1;
        // Gives an empty last line a position: for "a\n" it starts at byte 2, the end of the text.
        sourceBegin = begin < chars.size() ? chars[begin].sourceBegin
                                           : static_cast<std::uint32_t>(text.size());
    }
    // Empty text has no line; text that ends with a break has an empty last line.
    if (!text.empty()) {
        AddParagraph(chars, begin, chars.size(), sourceBegin);
    }
}

int TextLayout::AdvanceAt(char32_t c, std::int64_t x) const {
    // Otherwise a tab gets the advance the font gives it. The test for a positive width also keeps
    // the division below from dividing by zero.
    if (c == U'\t' && m_options.expandTabs && m_options.tabWidth > 0) {
        // Lines are measured from their start, so x is never negative.
        const std::int64_t tab = m_options.tabWidth;
        // Moves to the next stop strictly after x. With stops every 40 pixels, x = 50 advances 30
        // and x = 40 advances a full 40.
        return static_cast<int>((x / tab + 1) * tab - x);
    }
    return m_face.Advance(c);
}

void TextLayout::FinishLine(TextLine&& line) {
    for (int i = static_cast<int>(line.chars.size()) - 1; i >= 0; --i) {
        if (line.chars[static_cast<std::size_t>(i)].prefixed) {
            line.underlined = i;
            break;
        }
    }
    m_maxWidth = std::max(m_maxWidth, line.width);
    m_lines.push_back(std::move(line));
}

void TextLayout::AddParagraph(const std::vector<TextChar>& chars, std::size_t begin,
                              std::size_t end, std::uint32_t sourceBegin) {
    TextLine line;
    line.sourceBegin = begin < end ? chars[begin].sourceBegin : sourceBegin;
    auto append = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            // The running width is the position passed on, because a tab's advance depends on
            // where it starts.
            line.width += AdvanceAt(chars[k].code, line.width);
            line.chars.push_back(chars[k]);
        }
    };
    if (!m_options.wordBreak) {
        append(begin, end);
        FinishLine(std::move(line));
        return;
    }
    // Greedy: a word goes on the line when it ends within the width, or when the line has no
    // word yet (a word wider than the width stands alone and is not split). The spaces where
    // a line breaks belong to neither line.
    bool hasWord = false;
    std::size_t pos = begin;
    while (pos < end) {
        std::size_t wordStart = pos;
        while (wordStart < end && IsSpace(chars[wordStart].code)) {
            ++wordStart;
        }
        std::size_t wordEnd = wordStart;
        while (wordEnd < end && !IsSpace(chars[wordEnd].code)) {
            ++wordEnd;
        }
        if (wordStart == wordEnd) {
            append(pos, end);  // spaces that end the paragraph
            break;
        }
        // Measures the spaces and the word as a trial, leaving the line untouched. At width 60 of
        // 100, a 5-pixel space and a 40-pixel word would end at 105, so the word starts a new line
        // with width 40.
        std::int64_t x = line.width;
        for (std::size_t k = pos; k < wordEnd; ++k) {
            x += AdvanceAt(chars[k].code, x);
        }
        if (!hasWord || x <= m_options.lineWidth) {
            append(pos, wordEnd);
        } else {
            FinishLine(std::move(line));
            // The moved-from line must be reset before reuse, or old width and contents could
            // carry over.
            line = TextLine{};
            line.sourceBegin = chars[wordStart].sourceBegin;
            append(wordStart, wordEnd);
        }
        hasWord = true;
        pos = wordEnd;
    }
    // Runs even when no word was found, so an empty paragraph still yields a line.
    FinishLine(std::move(line));
}

}  // namespace nomvex::gdi
