#include "platform/qt/forms/QtPictureLoader.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace nomvex::qtui {

namespace {

// The side an icon is read at from a file that holds several, as the system's icons are.
constexpr int kIconSide = 32;

bool Transparent(QRgb pixel) {
    return qAlpha(pixel) < 128;
}

bool HasTransparentPixel(const QImage& source) {
    if (!source.hasAlphaChannel()) {
        return false;
    }
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), Transparent)) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

// The image's pixels in a bitmap; null when it is too large.
gdi::HBITMAP BitmapOf(const QImage& image) {
    auto bitmap = gdi::CreateBitmap(image.width(), image.height(), 1, 32, nullptr);
    if (!bitmap) {
        return nullptr;
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            bitmap->SetValue(x, y, line[x] & 0x00FFFFFFu);
        }
    }
    return bitmap;
}

}  // namespace

forms::PictureRef PictureFromImage(const QImage& source, bool icon, std::string path,
                                   const QImage& larger) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    auto color = BitmapOf(image);
    if (!color) {
        return nullptr;
    }
    if (!icon) {
        return forms::Picture::FromBitmaps(
            color,
            larger.isNull() ? nullptr : BitmapOf(larger.convertToFormat(QImage::Format_ARGB32)),
            std::move(path));
    }
    // The mask is 1 where the icon leaves what is under it; the image is black there.
    auto mask = gdi::CreateBitmap(image.width(), image.height(), 1, 1, nullptr);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const bool transparent = Transparent(line[x]);
            mask->SetValue(x, y, transparent ? 1 : 0);
            if (transparent) {
                color->SetValue(x, y, 0);
            }
        }
    }
    gdi::ICONINFO info;
    info.hbmMask = mask;
    info.hbmColor = color;
    return forms::Picture::FromIcon(gdi::CreateIconIndirect(&info), std::move(path));
}

forms::PictureRef QtPictureLoader::Load(const std::string& path, std::string& error) {
    std::string why;
    QByteArray format;
    const QImage image = m_source.ReadNearest(path, kIconSide, format, why);
    if (image.isNull()) {
        error = why;
        return nullptr;
    }
    const bool icon = format == "ico" || (format == "png" && HasTransparentPixel(image));
    // A bitmap picture takes its larger picture, where one is beside it.
    QImage larger;
    if (!icon) {
        const PictureSizes sizes =
            m_source.WithLarger(image, path, why, PictureSource::LargerWanted());
        if (sizes.IsNull()) {
            error = why;  // a larger picture that cannot be read, or of another size
            return nullptr;
        }
        if (sizes.HasLarger()) {
            larger = sizes.For(2);
        }
    }
    auto picture = PictureFromImage(image, icon, path, larger);
    if (!picture) {
        error = "the picture " + path + " is too large";
    }
    return picture;
}

}  // namespace nomvex::qtui
