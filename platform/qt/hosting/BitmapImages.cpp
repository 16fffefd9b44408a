#include "platform/qt/hosting/BitmapImages.h"

namespace nomvex::qtui {

namespace {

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

QImage ImageView(const gdi::Bitmap& bitmap) {
    return QImage(reinterpret_cast<const uchar*>(bitmap.Row(0)), bitmap.Width(), bitmap.Height(),
                  bitmap.Width() * 4, QImage::Format_RGB32);
}

QImage ImageWithShape(const gdi::Bitmap& bitmap, const gdi::Region* shape) {
    return Transparent(bitmap, [shape](int x, int y) { return !shape || shape->Contains(x, y); });
}

QImage IconImage(const gdi::Icon& icon) {
    const gdi::Bitmap& mask = icon.Mask();
    return Transparent(icon.Image(), [&mask](int x, int y) { return mask.Value(x, y) == 0; });
}

QRegion RegionOf(const gdi::Region& region) {
    QRegion result;
    for (const auto& band : region.Bands()) {
        for (const auto& span : band.spans) {
            result += QRect(span.left, band.top, span.right - span.left, band.bottom - band.top);
        }
    }
    return result;
}

}  // namespace nomvex::qtui
