#pragma once

// The block transfer behind BitBlt, StretchBlt, DrawStateA and DrawIconEx: a source bitmap
// (which needs no device context) copied, converted and scaled into a context through one
// raster operation. Not part of the public API.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/BrushPattern.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Types.h"

#include <cstdint>

namespace nomvex::gdi::raster {

struct BlitSource {
    const Bitmap* bitmap = nullptr;  // null for operations without a source
    // Colour to monochrome: pixels of this colour become 1, the others 0.
    COLORREF bkColor = RGB(255, 255, 255);
    // Monochrome to colour: 0 becomes zeroColor, 1 becomes oneColor.
    COLORREF zeroColor = RGB(0, 0, 0);
    COLORREF oneColor = RGB(255, 255, 255);
    // The source rectangle in the source's logical pixels, and the source's device pixels
    // per logical pixel.
    int x = 0;
    int y = 0;
    int width = 0;  // a sign different from the destination's mirrors
    int height = 0;
    double scale = 1.0;
};

// In the destination context's logical pixels.
struct BlitTarget {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::uint8_t op = 0xCC;
    int stretchMode = COLORONCOLOR;
    const BrushPattern* pattern = nullptr;  // for operations that read the pattern
};

void Blit(DeviceContext& dst, const BlitTarget& target, const BlitSource& source);

}  // namespace nomvex::gdi::raster
