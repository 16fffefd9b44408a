#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/Region.h"

#include <QImage>
#include <QRegion>

namespace nomvex::qtui {

// The raster layer's bitmaps, icons and regions as Qt shows them.

// A bitmap's pixels as Qt's RGB32 format holds them, 0xFFRRGGBB. The raster layer keeps the
// top byte 0, which an X server ignores; a Wayland backing store has alpha, so there pixels
// left as they are would be transparent. OpaqueImageInto reuses the image it is given while
// the size stays, for a paint that runs again and again.
QImage OpaqueImage(const gdi::Bitmap& bitmap);
void OpaqueImageInto(const gdi::Bitmap& bitmap, QImage& image);
// A copy with transparency: the pixels outside the shape (or, for an icon, where its mask
// leaves what is under it) are transparent.
QImage ImageWithShape(const gdi::Bitmap& bitmap, const gdi::Region* shape);
QImage IconImage(const gdi::Icon& icon);
QRegion RegionOf(const gdi::Region& region);

}  // namespace nomvex::qtui
