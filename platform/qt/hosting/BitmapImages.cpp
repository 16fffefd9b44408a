/*
 * Copies gdi bitmaps, icons and regions into Qt's own types. Shaped images and icons share one
 * template and differ only in the test for a visible pixel; opaque bitmaps are copied in a single
 * run.
 */
#include "platform/qt/hosting/BitmapImages.h"

#include <cstdint>

namespace nomvex::qtui {

namespace {

// Asks shown for each pixel. A hidden one becomes 0 entirely, its color included, and a visible
// one gets full alpha.
template <typename Shown>
QImage Transparent(const gdi::Bitmap& bitmap, Shown shown) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.Width(); ++x) {
            line[x] = shown(x, y) ? 0xFF000000u | (bitmap.Row(y)[x] & 0x00FFFFFFu) : 0u;
        }
    }
    return image;
}

}  // namespace

QImage OpaqueImage(const gdi::Bitmap& bitmap) {
    QImage image;
    OpaqueImageInto(bitmap, image);
    return image;
}

void OpaqueImageInto(const gdi::Bitmap& bitmap, QImage& image) {
    const QSize size(bitmap.Width(), bitmap.Height());
    if (image.size() != size || image.format() != QImage::Format_RGB32) {
        image = QImage(size, QImage::Format_RGB32);
    }
    // An empty bitmap has no first row to take a pointer to.
    if (size.isEmpty()) {
        return;
    }
    // Rows of both are whole 32-bit words with no padding: one run over all pixels.
    const std::size_t count = static_cast<std::size_t>(size.width()) * size.height();
    const std::uint32_t* from = bitmap.Row(0);
    auto* to = reinterpret_cast<QRgb*>(image.bits());
    if (bitmap.IsMonochrome()) {
        for (std::size_t i = 0; i < count; ++i) {
            // Monochrome values are not colors: 0 becomes black and anything else white.
            to[i] = from[i] ? 0xFFFFFFFFu : 0xFF000000u;
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            to[i] = 0xFF000000u | from[i];
        }
    }
}

QImage ImageWithShape(const gdi::Bitmap& bitmap, const gdi::Region* shape) {
    // Without a shape every pixel shows.
    return Transparent(bitmap, [shape](int x, int y) { return !shape || shape->Contains(x, y); });
}

QImage IconImage(const gdi::Icon& icon) {
    const gdi::Bitmap& mask = icon.Mask();
    // A mask value of 0 is where the icon itself is drawn.
    return Transparent(icon.Image(), [&mask](int x, int y) { return mask.Value(x, y) == 0; });
}

QRegion RegionOf(const gdi::Region& region) {
    QRegion result;
    for (const auto& band : region.Bands()) {
        for (const auto& span : band.spans) {
            // Right and bottom are exclusive: a span from 2 to 5 is 3 pixels wide, columns 2 to 4.
            result += QRect(span.left, band.top, span.right - span.left, band.bottom - band.top);
        }
    }
    return result;
}

}  // namespace nomvex::qtui
