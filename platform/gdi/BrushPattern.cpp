/*
 * Builds the brush values: each factory fills in a type and either a colour or a table of pixels
 * copied from its input, so a pattern keeps no link to its bitmap.
 */
#include "platform/gdi/BrushPattern.h"

#include "platform/gdi/Bitmap.h"

namespace nomvex::gdi {

BrushPattern BrushPattern::Solid(COLORREF color) {
    BrushPattern p;
    p.m_type = Type::Solid;
    p.m_color = color & 0x00FFFFFFu;
    return p;
}

BrushPattern BrushPattern::Hollow() {
    return BrushPattern();
}

BrushPattern BrushPattern::Monochrome8x8(const std::array<std::uint8_t, 8>& rows) {
    BrushPattern p;
    p.m_type = Type::MonochromePattern;
    p.SetSize(8, 8);
    p.m_values.resize(64);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The leftmost pixel is the top bit: a row of 0x80 gives 1 at x = 0 and 0 elsewhere.
            p.m_values[y * 8 + x] = (rows[y] >> (7 - x)) & 1u;
        }
    }
    return p;
}

BrushPattern BrushPattern::FromBitmap(const Bitmap& bitmap) {
    BrushPattern p;
    p.m_type = bitmap.IsMonochrome() ? Type::MonochromePattern : Type::ColorPattern;
    p.SetSize(bitmap.Width(), bitmap.Height());
    p.m_values.reserve(static_cast<std::size_t>(p.m_width) * static_cast<std::size_t>(p.m_height));
    for (int y = 0; y < p.m_height; ++y) {
        const std::uint32_t* row = bitmap.Row(y);
        p.m_values.insert(p.m_values.end(), row, row + p.m_width);
    }
    return p;
}

void BrushPattern::SetSize(int width, int height) {
    m_width = width;
    m_height = height;
    // 8 gives mask 7; 6 gives 0, which makes PatternValue use the modulo. Width 1 also gives 0,
    // and x % 1 is still right.
    auto maskOf = [](int n) { return (n & (n - 1)) == 0 ? n - 1 : 0; };
    m_xMask = maskOf(width);
    m_yMask = maskOf(height);
}

}  // namespace nomvex::gdi
