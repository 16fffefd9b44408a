#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Types.h"

#include <cassert>
#include <cstdint>
#include <vector>

namespace nomvex::gdi {

class DeviceContext;

enum class PixelFormat { Monochrome, Color32 };

// A bitmap: 1-bit monochrome or 32-bit colour, one 32-bit device value per pixel, rows top
// down. A colour value is 0x00RRGGBB (the byte order of a 32-bit device-independent bitmap;
// a toolkit that wants the top byte opaque is given a copy); a monochrome value is 1 for
// white and 0 for black. Raster operations work on these device values bit by bit, as on Windows.
class Bitmap final : public GdiObject {
public:
    // Sizes above this on a side are refused by the creating calls.
    static constexpr int kMaxSide = 16384;

    Bitmap(int width, int height, PixelFormat format, bool stock = false);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    PixelFormat Format() const { return m_format; }
    bool IsMonochrome() const { return m_format == PixelFormat::Monochrome; }
    // The bits a device value has in this format.
    std::uint32_t ValueMask() const { return IsMonochrome() ? 0x1u : 0x00FFFFFFu; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    std::uint32_t* Row(int y) {
        assert(y >= 0 && y < m_height);
        return m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
    }
    const std::uint32_t* Row(int y) const {
        assert(y >= 0 && y < m_height);
        return m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
    }
    std::uint32_t Value(int x, int y) const { return Row(y)[x]; }
    void SetValue(int x, int y, std::uint32_t value) { Row(y)[x] = value & ValueMask(); }
    void Fill(std::uint32_t value);

    // The pixel as a colour; monochrome pixels are black or white.
    COLORREF ColorAt(int x, int y) const { return ColorOf(Value(x, y)); }
    void SetColorAt(int x, int y, COLORREF color) { SetValue(x, y, ValueFor(color)); }

    // Device value <-> colour in this format. A colour becomes monochrome white when the sum
    // of its channels is above half of the white's (r + g + b > 382), black otherwise.
    std::uint32_t ValueFor(COLORREF color) const;
    COLORREF ColorOf(std::uint32_t value) const;

    // Device pixels per logical pixel of what the bitmap holds: 1 for pictures made from
    // bits, the context's scale for compatible bitmaps and surfaces. A memory context takes
    // the scale of the bitmap selected into it; pictures drawn from the bitmap have its
    // logical size.
    double Scale() const { return m_scale; }
    void SetScale(double scale) { m_scale = scale; }
    int LogicalWidth() const;
    int LogicalHeight() const;

    // The device context this bitmap is selected into, if any (never for a stock bitmap).
    const DeviceContext* SelectedInto() const { return m_selectedInto; }
    void SetSelectedInto(const DeviceContext* dc) { m_selectedInto = dc; }

private:
    int m_width;
    int m_height;
    PixelFormat m_format;
    std::vector<std::uint32_t> m_pixels;
    double m_scale = 1.0;
    const DeviceContext* m_selectedInto = nullptr;
};

// COLORREF (0x00BBGGRR) <-> 32-bit device value (0x00RRGGBB).
constexpr std::uint32_t ColorToDevice(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF DeviceToColor(std::uint32_t v) {
    return ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}
constexpr std::uint32_t ColorToMonochrome(COLORREF c) {
    return GetRValue(c) + GetGValue(c) + GetBValue(c) > 382 ? 1u : 0u;
}

}  // namespace nomvex::gdi
