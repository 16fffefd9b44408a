/*
 * Opens a scalable font file at a pixel size through FreeType, derives whole-pixel metrics from
 * its tables, and renders glyphs to coverage maps on demand. A key names the file, face index,
 * size, matrix and emboldening; opening applies the size and matrix to the FreeType face, and
 * glyph rendering later relies on both. Rendered glyphs stay in a bounded cache, so a reference to
 * one holds until a later lookup clears it.
 */
#include "platform/gdi/FontFace.h"

#include "platform/gdi/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace nomvex::gdi {

// Owns the FreeType face and shares the library. The destructor body runs before the members are
// destroyed, so the face is closed while the library is still held.
struct FontFace::Impl {
    std::shared_ptr<FontLibrary> library;
    FT_Face face = nullptr;

    ~Impl() {
        if (face) {
            FT_Done_Face(face);
        }
    }
};

namespace {

// Font units to pixels, rounded to nearest: 1901 units at 11 pixels per em of 2048 are 10.21, so
// 10.
int Scale(long units, int ppem, int unitsPerEm) {
    return static_cast<int>(std::lround(static_cast<double>(units) * ppem / unitsPerEm));
}

// The ascent and descent Windows takes for a face, in font units: the OS/2 table's Windows
// values, else the horizontal header's.
std::pair<long, long> WindowsAscentDescent(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF; a zero sum would give a line no
    // height.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        return {os2->usWinAscent, os2->usWinDescent};
    }
    // The header's descender is negative below the baseline, so it is negated to match the
    // positive Windows descent.
    return {face->ascender, -face->descender};
}

FT_Face OpenFreeTypeFace(FontLibrary& library, const FaceKey& key) {
    if (!library.FreeType()) {
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library.FreeType(), key.file.c_str(), key.index, &face) != 0) {
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        // Bitmap-only faces have no outlines to hint and scale; fontconfig's default
        // configuration does not offer them for scalable requests.
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

}  // namespace

FontFace::FontFace(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

FontFace::~FontFace() = default;

// Finds the em size whose ascent plus descent fills cellHeight. With 2048 units per em and a cell
// of 2560 units, a height of 16 gives 12.8, so 13. The face is opened just for its tables and
// closed again; if it cannot be opened, the cell height itself serves as the em size.
int FontFace::PpemForCellHeight(std::shared_ptr<FontLibrary> library, const FaceKey& key,
                                int cellHeight) {
    FT_Face face = OpenFreeTypeFace(*library, key);
    if (!face) {
        return std::clamp(cellHeight, 1, 1024);
    }
    const auto [ascent, descent] = WindowsAscentDescent(face);
    const long cell = std::max(1L, ascent + descent);
    const int ppem =
        static_cast<int>(std::lround(static_cast<double>(cellHeight) * face->units_per_EM / cell));
    FT_Done_Face(face);
    return std::clamp(ppem, 1, 1024);
}

std::shared_ptr<FontFace> FontFace::Open(std::shared_ptr<FontLibrary> library, const FaceKey& key) {
    FT_Face face = OpenFreeTypeFace(*library, key);
    if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(key.ppem)) != 0) {
        if (face) {
            // No Impl owns the face yet, so it has to be closed by hand here.
            FT_Done_Face(face);
        }
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->library = std::move(library);
    impl->face = face;
    if (key.matrix[0] != 1 || key.matrix[1] != 0 || key.matrix[2] != 0 || key.matrix[3] != 1) {
        FT_Matrix m;
        // FreeType matrices are 16.16 fixed point: 0.25 becomes 16384. The transform stays on the
        // face and applies to glyphs loaded from then on.
        m.xx = static_cast<FT_Fixed>(std::lround(key.matrix[0] * 65536.0));
        m.xy = static_cast<FT_Fixed>(std::lround(key.matrix[1] * 65536.0));
        m.yx = static_cast<FT_Fixed>(std::lround(key.matrix[2] * 65536.0));
        m.yy = static_cast<FT_Fixed>(std::lround(key.matrix[3] * 65536.0));
        FT_Set_Transform(face, &m, nullptr);
    }

    std::shared_ptr<FontFace> result(new FontFace(std::move(impl)));
    result->m_key = key;

    // Whole-pixel metrics as Windows reports them for a TrueType face: the Windows ascent and
    // descent scaled and rounded, the external leading from the horizontal header's gap.
    FontMetrics& m = result->m_metrics;
    const int upem = face->units_per_EM;
    const auto [ascent, descent] = WindowsAscentDescent(face);
    m.ppem = key.ppem;
    m.ascent = Scale(ascent, key.ppem, upem);
    m.descent = Scale(descent, key.ppem, upem);
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - key.ppem);
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (hhea) {
        // What the Windows cell already adds over the header's ascent and descent is taken off the
        // gap: a gap of 200 with cells of 2400 and 2300 units leaves 100. A negative rest becomes
        // 0.
        const long gap = hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender));
        m.externalLeading = std::max(0, Scale(gap, key.ppem, upem));
    }
    m.maxCharWidth = Scale(face->max_advance_width, key.ppem, upem);
    m.lineThickness = std::max(1, Scale(face->underline_thickness, key.ppem, upem));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    m.strikeoutOffset = os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0
                            ? Scale(os2->yStrikeoutPosition, key.ppem, upem)
                            : std::max(1, m.ascent / 3);
    // The width of x stands for the average. It is measured last because it needs the finished
    // face and key.
    m.aveCharWidth = result->Advance(U'x');
    return result;
}

const Glyph& FontFace::GlyphFor(char32_t code) {
    auto found = m_glyphs.find(code);
    if (found != m_glyphs.end()) {
        return found->second;
    }
    // Captions use a few dozen glyphs; arbitrary text must not grow the cache without end.
    // Clearing only here is safe: no caller keeps a glyph across a call.
    if (m_glyphs.size() >= kMaxCachedGlyphs) {
        m_glyphs.clear();
    }
    // The entry is made before loading, so a glyph that fails stays cached without coverage and is
    // not tried again.
    Glyph& g = m_glyphs[code];
    FT_Face face = m_impl->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // Hinted outlines, never embedded bitmaps, rendered to 8-bit coverage.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) !=
        0) {
        return g;
    }
    if (m_key.embolden) {
        // Emboldening also widens the advance, so it has to come before the advance is read.
        FT_GlyphSlot_Embolden(face->glyph);
    }
    // Advances are in 1/64 pixel; adding 32 rounds to nearest, so 480 (7.5 pixels) gives 8. Being
    // set before rendering, the advance survives a failed render.
    g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return g;
    }
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return g;
    }
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
    for (int r = 0; r < g.rows; ++r) {
        // FreeType rows are pitch bytes apart, which may exceed the width; the copy packs them to
        // exactly width bytes, the stride DrawGlyph reads with.
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
        std::copy(src, src + g.width,
                  g.coverage.begin() + static_cast<std::ptrdiff_t>(r) * g.width);
    }
    return g;
}

}  // namespace nomvex::gdi
