/*
 * Wraps a bitmap or icon handle with its size in himetric units in an object shared as const. The
 * factories turn a null handle into the one shared empty picture, so their callers get an object
 * in every case. Sizes are measured in pixels and converted once, when the picture is made.
 */
#include "Picture.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Icon.h"

#include <cmath>

namespace nomvex::forms {

Picture::Picture(Type type, std::int32_t width, std::int32_t height, gdi::HBITMAP bitmap,
                 gdi::HICON icon, std::string source)
    : m_type(type),
      m_width(width),
      m_height(height),
      m_bitmap(std::move(bitmap)),
      m_icon(std::move(icon)),
      m_source(std::move(source)) {}

std::shared_ptr<const Picture> Picture::Empty() {
    // Pictures never change, so every empty one can be the same.
    static const auto empty =
        std::make_shared<const Picture>(Type::None, 0, 0, nullptr, nullptr, std::string());
    return empty;
}

std::shared_ptr<const Picture> Picture::FromBitmap(gdi::HBITMAP bitmap, std::string source) {
    if (!bitmap) {
        return Empty();
    }
    // Measured before the handle is moved into the new picture.
    const auto width = PixelsToHimetric(bitmap->Width());
    const auto height = PixelsToHimetric(bitmap->Height());
    return std::make_shared<const Picture>(Type::Bitmap, width, height, std::move(bitmap), nullptr,
                                           std::move(source));
}

std::shared_ptr<const Picture> Picture::FromBitmaps(gdi::HBITMAP bitmap, gdi::HBITMAP larger,
                                                    std::string source) {
    if (!bitmap) {
        return Empty();
    }
    const auto width = PixelsToHimetric(bitmap->Width());
    const auto height = PixelsToHimetric(bitmap->Height());
    // Made non-const so that m_larger can still be filled in, and the handle is copied because its
    // size is read again below.
    auto picture =
        std::make_shared<Picture>(Type::Bitmap, width, height, bitmap, nullptr, std::move(source));
    // Only an exact double is taken: for 16 by 16 it must be 32 by 32. Otherwise the picture is
    // made without it.
    if (larger && larger->Width() == 2 * bitmap->Width() &&
        larger->Height() == 2 * bitmap->Height()) {
        // At scale 2 its logical size equals the first bitmap's. This changes the caller's bitmap
        // object itself.
        larger->SetScale(2);
        picture->m_larger = std::move(larger);
    }
    return picture;
}

std::shared_ptr<const Picture> Picture::FromIcon(gdi::HICON icon, std::string source) {
    if (!icon) {
        return Empty();
    }
    const auto width = PixelsToHimetric(icon->Width());
    const auto height = PixelsToHimetric(icon->Height());
    return std::make_shared<const Picture>(Type::Icon, width, height, nullptr, std::move(icon),
                                           std::move(source));
}

std::shared_ptr<const Picture> Picture::OfKind(Type type, std::int32_t widthHimetric,
                                               std::int32_t heightHimetric) {
    // Carries a type and size but no handle, so PaintPicture draws nothing for it.
    return std::make_shared<const Picture>(type, widthHimetric, heightHimetric, nullptr, nullptr,
                                           std::string());
}

std::int32_t PixelsToHimetric(std::int32_t pixels) {
    // 32 pixels are 846.67, rounded to 847; halves go away from zero.
    return static_cast<std::int32_t>(std::lround(pixels * 2540.0 / 96.0));
}

std::int32_t HimetricToPixels(std::int32_t himetric) {
    // 847 gives 32.01 and so 32 again. Halves follow the current rounding mode, to even by
    // default.
    return static_cast<std::int32_t>(std::nearbyint(himetric * 96.0 / 2540.0));
}

}  // namespace nomvex::forms
