#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/Region.h"

#include <QImage>
#include <QRegion>

namespace nomvex::qtui {

// The raster layer's bitmaps, icons and regions as Qt shows them.

// A view of a colour bitmap's pixels, which it shares: rows of 0x00RRGGBB are what Qt's RGB32
// format holds.
QImage ImageView(const gdi::Bitmap& bitmap);
// A copy with transparency: the pixels outside the shape (or, for an icon, where its mask
// leaves what is under it) are transparent.
QImage ImageWithShape(const gdi::Bitmap& bitmap, const gdi::Region* shape);
QImage IconImage(const gdi::Icon& icon);
QRegion RegionOf(const gdi::Region& region);

}  // namespace nomvex::qtui
