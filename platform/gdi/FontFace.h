#pragma once

// One matched font file at one pixel size, drawn with FreeType: its metrics in whole pixels
// and its hinted, antialiased glyphs, rendered once and kept for the life of the face. Faces
// are shared by every font object that asks for the same file at the same size. Not part of
// the public API.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace nomvex::gdi {

class FontLibrary;

struct FontMetrics {
    int ppem = 0;  // the character (em) height
    int ascent = 0;
    int descent = 0;
    int height = 0;  // ascent + descent, the line cell
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;  // the advance of "x"
    int maxCharWidth = 0;
    int strikeoutOffset = 0;  // rows from the baseline up to the strike-out line
    int lineThickness = 1;    // of font underlines and strike-outs
};

struct Glyph {
    int advance = 0;  // whole pixels
    int left = 0;     // from the pen to the first column of the coverage
    int top = 0;      // from the baseline up to the first row of the coverage
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;  // rows x width, 0 (none) to 255 (full)
};

// What selects one face: the file from fontconfig, the size, and the synthetic bolding and
// slanting that fontconfig asks for when the file lacks the requested style.
struct FaceKey {
    std::string file;
    int index = 0;
    int ppem = 0;
    bool embolden = false;
    double matrix[4] = {1, 0, 0, 1};  // xx, xy, yx, yy
    friend bool operator==(const FaceKey&, const FaceKey&) = default;
};

class FontFace {
public:
    // Null when FreeType cannot open the file.
    static std::shared_ptr<FontFace> Open(std::shared_ptr<FontLibrary> library, const FaceKey& key);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FaceKey& Key() const { return m_key; }
    const FontMetrics& Metrics() const { return m_metrics; }
    // A code point the face cannot draw gets its missing-glyph box. The glyph stays valid
    // until the next call.
    const Glyph& GlyphFor(char32_t code);
    int Advance(char32_t code) { return GlyphFor(code).advance; }

    // The pixel size at which this face's line cell (its Windows ascent plus descent) is
    // cellHeight, for logical fonts that ask for a cell height.
    static int PpemForCellHeight(std::shared_ptr<FontLibrary> library, const FaceKey& key,
                                 int cellHeight);

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
    FaceKey m_key;
    FontMetrics m_metrics;
    static constexpr std::size_t kMaxCachedGlyphs = 4096;
    std::unordered_map<char32_t, Glyph> m_glyphs;
};

}  // namespace nomvex::gdi
