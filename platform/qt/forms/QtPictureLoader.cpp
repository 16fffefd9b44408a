#include "platform/qt/forms/QtPictureLoader.h"

#include "platform/gdi/Gdi.h"

namespace nomvex::qtui {

forms::PictureRef PictureFromImage(const QImage& source, bool icon, std::string path) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    auto color = gdi::CreateBitmap(image.width(), image.height(), 1, 32, nullptr);
    if (!color) {
        return nullptr;
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            color->SetValue(x, y, line[x] & 0x00FFFFFFu);
        }
    }
    if (!icon) {
        return forms::Picture::FromBitmap(color, std::move(path));
    }
    // The mask is 1 where the icon leaves what is under it; the image is black there.
    auto mask = gdi::CreateBitmap(image.width(), image.height(), 1, 1, nullptr);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const bool transparent = qAlpha(line[x]) < 128;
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
    const QImage image = m_source.Read(path, why);
    if (image.isNull()) {
        error = why;
        return nullptr;
    }
    const bool icon =
        QString::fromStdString(path).endsWith(QLatin1String(".ico"), Qt::CaseInsensitive);
    auto picture = PictureFromImage(image, icon, path);
    if (!picture) {
        error = "the picture " + path + " is too large";
    }
    return picture;
}

}  // namespace nomvex::qtui
