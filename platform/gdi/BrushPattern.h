#pragma once

#include "platform/gdi/Types.h"

#include <array>
#include <cstdint>
#include <vector>

namespace nomvex::gdi {

class Bitmap;

// What a brush paints, as a value: one colour, nothing (hollow), or a pattern repeated from
// the device origin. A monochrome pattern paints its 0 bits in the context's text colour and
// its 1 bits in the background colour, as Windows documents for monochrome pattern brushes.
class BrushPattern {
public:
    enum class Type { Solid, Hollow, MonochromePattern, ColorPattern };

    static BrushPattern Solid(COLORREF color);
    static BrushPattern Hollow();
    // rows[y] holds pixels x = 0..7 of row y, the leftmost in the most significant bit.
    static BrushPattern Monochrome8x8(const std::array<std::uint8_t, 8>& rows);
    static BrushPattern FromBitmap(const Bitmap& bitmap);

    Type GetType() const { return m_type; }
    COLORREF Color() const { return m_color; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Device value of the pattern at (x mod width, y mod height): 0/1 for a monochrome
    // pattern, 0x00RRGGBB for a colour one.
    std::uint32_t PatternValue(int x, int y) const {
        // Device coordinates that reach here are never negative: clipping keeps them on the
        // bitmap.
        const int px = m_xMask ? (x & m_xMask) : x % m_width;
        const int py = m_yMask ? (y & m_yMask) : y % m_height;
        return m_values[static_cast<std::size_t>(py * m_width + px)];
    }

private:
    Type m_type = Type::Hollow;
    COLORREF m_color = 0;
    int m_width = 0;
    int m_height = 0;
    // width - 1 and height - 1 when they are powers of two (the 8 x 8 patterns), else 0.
    int m_xMask = 0;
    int m_yMask = 0;
    std::vector<std::uint32_t> m_values;

    void SetSize(int width, int height);
};

}  // namespace nomvex::gdi
