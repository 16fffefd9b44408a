/*
 * Holds the pixel storage of a bitmap and the conversions between colours and stored device
 * values, which branch on the bitmap's format.
 */
#include "platform/gdi/Bitmap.h"

#include "platform/gdi/DeviceMap.h"

#include <algorithm>

namespace nomvex::gdi {

Bitmap::Bitmap(int width, int height, PixelFormat format, bool stock)
    : GdiObject(ObjectKind::Bitmap, stock),
      m_width(width),
      m_height(height),
      m_format(format),
      // A new bitmap is black: Windows leaves the contents undefined, and black makes every
      // run the same.
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u) {
    assert(width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide);
}

void Bitmap::Fill(std::uint32_t value) {
    // Masking keeps stored values within the format's bits: 0xFE put into a monochrome bitmap
    // becomes 0.
    std::fill(m_pixels.begin(), m_pixels.end(), value & ValueMask());
}

int Bitmap::LogicalWidth() const {
    return LogicalExtent(m_width, m_scale);
}

int Bitmap::LogicalHeight() const {
    return LogicalExtent(m_height, m_scale);
}

// Pure red, 0x000000FF, becomes 0x00FF0000 in a colour bitmap, but 0 in a monochrome one, as 255
// is not above 382.
std::uint32_t Bitmap::ValueFor(COLORREF color) const {
    return IsMonochrome() ? ColorToMonochrome(color) : ColorToDevice(color & 0x00FFFFFFu);
}

COLORREF Bitmap::ColorOf(std::uint32_t value) const {
    if (IsMonochrome()) {
        return value ? 0x00FFFFFFu : 0u;
    }
    return DeviceToColor(value);
}

}  // namespace nomvex::gdi
