#pragma once

// How DrawTextExA lays out text: UTF-8 decoded, access-key prefixes taken out, split into
// lines at line breaks and, when asked, between words. Not part of the public API.

#include "platform/gdi/FontFace.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace nomvex::gdi {

struct TextChar {
    char32_t code;
    bool prefixed;              // came after a single '&'
    std::uint32_t sourceBegin;  // byte offset in the text
};

struct TextLine {
    std::vector<TextChar> chars;
    std::int64_t width = 0;
    std::uint32_t sourceBegin = 0;
    // The character drawn underlined as the access key: the last prefixed one of the line.
    int underlined = -1;
};

struct TextLayoutOptions {
    bool singleLine = false;  // CR and LF do not break lines
    bool wordBreak = false;
    bool prefixes = true;  // '&' marks an access key and "&&" stands for '&'
    bool expandTabs = false;
    int tabWidth = 0;            // pixels between tab stops, with expandTabs
    std::int64_t lineWidth = 0;  // where words break, with wordBreak
};

class TextLayout {
public:
    TextLayout(FontFace& face, std::string_view text, const TextLayoutOptions& options);

    const std::vector<TextLine>& Lines() const { return m_lines; }
    std::int64_t MaxWidth() const { return m_maxWidth; }
    // How far the pen moves for c drawn at x, measured from the line's start.
    int AdvanceAt(char32_t c, std::int64_t x) const;

private:
    void AddParagraph(const std::vector<TextChar>& chars, std::size_t begin, std::size_t end,
                      std::uint32_t sourceBegin);
    void FinishLine(TextLine&& line);

    FontFace& m_face;
    TextLayoutOptions m_options;
    std::vector<TextLine> m_lines;
    std::int64_t m_maxWidth = 0;
};

// UTF-8 to code points with the byte offset of each; a byte that starts no valid sequence
// stands for U+FFFD.
std::vector<std::pair<char32_t, std::uint32_t>> DecodeUtf8(std::string_view text);

}  // namespace nomvex::gdi
