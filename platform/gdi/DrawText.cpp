// DrawTextExA and the text queries.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/TextLayout.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace nomvex::gdi {

namespace {

// Coordinates are computed in 64 bits and narrowed here by saturating, so 3,000,000,000 becomes
// 2,147,483,647 instead of wrapping to a negative number.
int ToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// A negative count means the text ends at its NUL; otherwise count is taken as given and no
// terminator is needed.
std::size_t LengthOf(const char* text, int count) {
    return count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
}

// Paints logical [x0, x1) x [y0, y1) in one colour through the clip.
void PaintBox(const raster::Clip& clip, Bitmap& target, std::int64_t x0, std::int64_t y0,
              std::int64_t x1, std::int64_t y1, COLORREF color) {
    // Both edges are mapped on their own instead of adding a mapped width, so boxes that share a
    // logical edge also share the device edge.
    raster::RopRect(clip, target, clip.X(x0), clip.Y(y0), clip.X(x1), clip.Y(y1),
                    raster::RopIndex(PATCOPY), raster::ConstantPattern{target.ValueFor(color)});
}

// An underline or strike-out: rows [row, row + thickness) of logical [x0, x1); one row is a
// one-pixel line and has a line's device width.
void PaintRule(const raster::Clip& clip, Bitmap& target, std::int64_t x0, std::int64_t x1,
               std::int64_t row, int thickness, COLORREF color) {
    if (thickness != 1) {
        PaintBox(clip, target, x0, row, x1, row + thickness, color);
        return;
    }
    const std::int64_t y = clip.LineY(row);
    raster::RopRect(clip, target, clip.X(x0), y, clip.X(x1), y + clip.LineWidth(),
                    raster::RopIndex(PATCOPY), raster::ConstantPattern{target.ValueFor(color)});
}

// The glyph's origin is in device pixels.
void DrawGlyph(const raster::Clip& clip, Bitmap& target, const Glyph& g, std::int64_t penX,
               std::int64_t baseline, COLORREF color) {
    const std::int64_t gx = penX + g.left;
    // top counts rows up from the baseline: with baseline 20 and top 9 the first bitmap row lands
    // on row 11.
    const std::int64_t gy = baseline - g.top;
    for (int r = 0; r < g.rows; ++r) {
        const std::uint8_t* coverage = g.coverage.data() + static_cast<std::size_t>(r) * g.width;
        // A visible span [a, b) can start inside the glyph; a - gx skips the clipped columns, so
        // gx 10 and a 13 read from byte 3 of the row.
        clip.ForEachSpan(gy + r, gx, gx + g.width, [&](int a, int b) {
            raster::BlendSpan(target, static_cast<int>(gy + r), a, b, coverage + (a - gx), color);
        });
    }
}

}  // namespace

// Lays the text out once in logical pixels, then either measures it (DT_CALCRECT) or paints it
// line by line. Returns the height of all lines, or, for a single line placed by DT_VCENTER or
// DT_BOTTOM, the distance from rect->top to the line's lower edge; 0 on bad arguments or when the
// font has no face.
int DrawTextExA(const HDC& dc, const char* text, int count, RECT* rect, UINT format,
                DRAWTEXTPARAMS* params) {
    if (!dc || !text || !rect || (params && params->cbSize != sizeof(DRAWTEXTPARAMS))) {
        return 0;
    }
    const std::size_t length = LengthOf(text, count);
    FontFace* face = dc->State().font->Face();
    if (!face) {
        return 0;
    }
    const FontMetrics& m = face->Metrics();
    const std::int64_t ave = m.aveCharWidth;
    // Margins count average character widths: iLeftMargin 2 with an average of 6 is 12 pixels.
    const std::int64_t leftMargin = params ? params->iLeftMargin * ave : 0;
    const std::int64_t rightMargin = params ? params->iRightMargin * ave : 0;
    const int tabStops = params && params->iTabLength > 0 ? params->iTabLength : 8;
    const bool singleLine = (format & DT_SINGLELINE) != 0;

    TextLayoutOptions options;
    options.singleLine = singleLine;
    options.wordBreak = (format & DT_WORDBREAK) != 0;
    options.prefixes = (format & DT_NOPREFIX) == 0;
    options.expandTabs = (format & DT_EXPANDTABS) != 0;
    options.tabWidth = ToInt(tabStops * ave);
    const std::int64_t layoutLeft = std::int64_t{rect->left} + leftMargin;
    // The widened first operand makes the whole subtraction 64-bit, so extreme rects do not
    // overflow int. The result is negative when the margins exceed the rect.
    const std::int64_t layoutWidth =
        std::int64_t{rect->right} - rect->left - leftMargin - rightMargin;
    options.lineWidth = layoutWidth;
    const TextLayout layout(*face, std::string_view(text, length), options);

    const std::int64_t lineHeight =
        m.height + ((format & DT_EXTERNALLEADING) != 0 ? m.externalLeading : 0);
    const std::int64_t height = lineHeight * static_cast<std::int64_t>(layout.Lines().size());
    if (params) {
        // Starts as the whole text; the paint loop lowers it when a line falls below the rect.
        params->uiLengthDrawn = static_cast<UINT>(length);
    }
    // Measuring returns before the target is touched, so nothing is painted. With left 10, margins
    // of 6 and 12 and a widest line of 50, right becomes 78.
    if ((format & DT_CALCRECT) != 0) {
        // The extent includes both margins; the width shrinks to the widest line or grows to
        // the widest unbreakable word.
        rect->right = ToInt(layoutLeft + layout.MaxWidth() + rightMargin);
        rect->bottom = ToInt(std::int64_t{rect->top} + height);
        return ToInt(height);
    }

    std::int64_t top = rect->top;
    const bool placed = singleLine && (format & (DT_VCENTER | DT_BOTTOM)) != 0;
    if (singleLine && (format & DT_VCENTER) != 0) {
        // A rect 40 high and a line of 16 give an offset of 12 and a return value of 28. A line
        // taller than the rect gets a negative offset and starts above it.
        top += (std::int64_t{rect->bottom} - rect->top - lineHeight) / 2;
    } else if (singleLine && (format & DT_BOTTOM) != 0) {
        top = std::int64_t{rect->bottom} - lineHeight;
    }

    const bool clipped = (format & DT_NOCLIP) == 0;
    const raster::Clip clip(*dc, clipped ? rect : nullptr);
    // The layout stays on the logical face's metrics; glyphs come from the face at the device
    // size, each at the device place of its logical pen position.
    FontFace* glyphs = face;
    if (!clip.Map().IsIdentity()) {
        // The paint loop tests glyphs for null, so without a scaled face the backgrounds and rules
        // are still painted.
        glyphs = dc->State().font->Face(clip.Map().Scale());
    }
    Bitmap& target = dc->Target();
    const DcState& st = dc->State();
    const LOGFONTA& lf = st.font->LogFont();
    const bool drawGlyphs = (format & DT_PREFIXONLY) == 0;
    // DT_HIDEPREFIX leaves prefix parsing on and drops just the underline; DT_PREFIXONLY does the
    // reverse, dropping the glyphs and keeping the underline.
    const bool drawKey = (format & DT_HIDEPREFIX) == 0 && options.prefixes;
    // The access key's underline is one pixel high, two rows below the lowest row of a glyph
    // that stands on the baseline; the font's own underline uses the same row.
    const std::int64_t underlineOffset = m.ascent + 1;

    for (std::size_t i = 0; i < layout.Lines().size(); ++i) {
        const TextLine& line = layout.Lines()[i];
        const std::int64_t lineTop = top + lineHeight * static_cast<std::int64_t>(i);
        if (clipped && lineTop >= rect->bottom) {
            if (params) {
                // Later lines lie lower still, so the loop can stop, and the source offset of the
                // first unpainted line is the length drawn. A line that starts above bottom is
                // still painted, cut by the clip.
                params->uiLengthDrawn = line.sourceBegin;
            }
            break;
        }
        std::int64_t x = layoutLeft;
        if ((format & DT_CENTER) != 0) {
            x += (layoutWidth - line.width) / 2;
        } else if ((format & DT_RIGHT) != 0) {
            x += layoutWidth - line.width;
        }
        // The background has to come before the glyphs, or it would cover them. It spans this
        // line's own width, not the rect's.
        if (st.bkMode == OPAQUE) {
            PaintBox(clip, target, x, lineTop, x + line.width, lineTop + lineHeight, st.bkColor);
        }
        const std::int64_t baseline = lineTop + m.ascent;
        std::int64_t pen = 0;
        for (std::size_t k = 0; k < line.chars.size(); ++k) {
            const char32_t c = line.chars[k].code;
            // pen counts from the start of the line, so a tab's advance does not shift with the
            // margin or the alignment.
            const int advance = layout.AdvanceAt(c, pen);
            if (drawGlyphs && glyphs && c != U'\t') {
                DrawGlyph(clip, target, glyphs->GlyphFor(c), clip.X(x + pen), clip.Y(baseline),
                          st.textColor);
            }
            if (drawKey && static_cast<int>(k) == line.underlined) {
                PaintRule(clip, target, x + pen, x + pen + advance, lineTop + underlineOffset, 1,
                          st.textColor);
            }
            pen += advance;
        }
        if (lf.lfUnderline) {
            PaintRule(clip, target, x, x + line.width, lineTop + underlineOffset, m.lineThickness,
                      st.textColor);
        }
        if (lf.lfStrikeOut) {
            PaintRule(clip, target, x, x + line.width, baseline - m.strikeoutOffset,
                      m.lineThickness, st.textColor);
        }
    }
    return ToInt(placed ? top - rect->top + lineHeight : height);
}

int DrawTextA(const HDC& dc, const char* text, int count, RECT* rect, UINT format) {
    return DrawTextExA(dc, text, count, rect, format, nullptr);
}

// Adds up the advances of the decoded characters without a layout, so line breaks, tabs and
// prefixes get no special treatment. cy is one line's height even for empty text.
bool GetTextExtentPoint32A(const HDC& dc, const char* text, int count, SIZE* size) {
    if (!dc || !text || !size) {
        return false;
    }
    FontFace* face = dc->State().font->Face();
    if (!face) {
        return false;
    }
    std::int64_t width = 0;
    for (const auto& [c, offset] : DecodeUtf8(std::string_view(text, LengthOf(text, count)))) {
        width += face->Advance(c);
    }
    size->cx = ToInt(width);
    size->cy = face->Metrics().height;
    return true;
}

bool GetTextMetricsA(const HDC& dc, TEXTMETRICA* tm) {
    if (!dc || !tm) {
        return false;
    }
    const Font& font = *dc->State().font;
    FontFace* face = font.Face();
    if (!face) {
        return false;
    }
    const FontMetrics& m = face->Metrics();
    const LOGFONTA& lf = font.LogFont();
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmExternalLeading = m.externalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    // A weight of 0 leaves the choice to the matcher, so the normal weight is reported for it.
    tm->tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    tm->tmCharSet = lf.lfCharSet;
    return true;
}

}  // namespace nomvex::gdi
