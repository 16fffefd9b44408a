#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Handle.h"
#include "platform/gdi/Types.h"

#include <utility>

namespace nomvex::gdi {

// What CreateIconIndirect takes and GetIconInfo gives: a monochrome mask (1 where the icon
// leaves the destination, 0 where it covers it) and a colour image of the same size, black
// where the mask is 1. Drawing ANDs the mask and then XORs the image.
struct ICONINFO {
    bool fIcon = true;
    DWORD xHotspot = 0;
    DWORD yHotspot = 0;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};

// An icon (HICON): its own copies of a mask and a colour image.
class Icon final : public GdiObject {
public:
    Icon(HBITMAP mask, HBITMAP color)
        : GdiObject(ObjectKind::Icon), m_mask(std::move(mask)), m_color(std::move(color)) {}

    // In logical pixels: an icon's images are drawn at the scale they were made at.
    int Width() const { return m_color->LogicalWidth(); }
    int Height() const { return m_color->LogicalHeight(); }
    const Bitmap& Mask() const { return *m_mask; }
    const Bitmap& Image() const { return *m_color; }

private:
    HBITMAP m_mask;
    HBITMAP m_color;
};

}  // namespace nomvex::gdi
