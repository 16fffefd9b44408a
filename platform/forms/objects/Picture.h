#pragma once

#include "platform/gdi/Handle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace nomvex::forms {

// A picture object: a bitmap, an icon (colour image and mask), or a kind that is kept but not
// drawn, with its size in HIMETRIC (hundredths of a millimetre). A picture reference may be
// null (no picture); an empty picture, one without an image, is not null.
class Picture {
public:
    enum class Type { None = 0, Bitmap = 1, Metafile = 2, Icon = 3, EnhancedMetafile = 4 };

    // An empty picture: type None, size 0.
    static std::shared_ptr<const Picture> Empty();
    // The size is the image's own at 96 dots per inch.
    static std::shared_ptr<const Picture> FromBitmap(gdi::HBITMAP bitmap, std::string source = {});
    static std::shared_ptr<const Picture> FromIcon(gdi::HICON icon, std::string source = {});
    // A picture of a kind that is not drawn, with the size it reports.
    static std::shared_ptr<const Picture> OfKind(Type type, std::int32_t widthHimetric,
                                                 std::int32_t heightHimetric);

    Type GetType() const { return m_type; }
    std::int32_t Width() const { return m_width; }    // HIMETRIC
    std::int32_t Height() const { return m_height; }  // HIMETRIC
    // The bitmap of a bitmap picture; null for other kinds.
    const gdi::HBITMAP& Bitmap() const { return m_bitmap; }
    // The icon of an icon picture; null for other kinds.
    const gdi::HICON& Icon() const { return m_icon; }
    // The file it was read from, relative to the assets folder; empty when made in memory.
    const std::string& Source() const { return m_source; }
    // Of a bitmap picture, the same picture at twice the size, for a surface of more device
    // pixels to the pixel: a bitmap twice as wide and high at device scale 2, so that its
    // logical size is the picture's. Null when there is none.
    const gdi::HBITMAP& Larger() const { return m_larger; }
    // The bitmap to draw from at a device scale: the larger above 1, where there is one.
    const gdi::HBITMAP& BitmapFor(double deviceScale) const {
        return deviceScale > 1 && m_larger ? m_larger : m_bitmap;
    }
    // A bitmap picture with its larger bitmap; the larger is left out unless it is exactly
    // twice the size.
    static std::shared_ptr<const Picture> FromBitmaps(gdi::HBITMAP bitmap, gdi::HBITMAP larger,
                                                      std::string source = {});

    Picture(Type type, std::int32_t width, std::int32_t height, gdi::HBITMAP bitmap,
            gdi::HICON icon, std::string source);

private:
    Type m_type;
    std::int32_t m_width;
    std::int32_t m_height;
    gdi::HBITMAP m_bitmap;
    gdi::HICON m_icon;
    std::string m_source;
    gdi::HBITMAP m_larger;
};

using PictureRef = std::shared_ptr<const Picture>;

// HIMETRIC and pixels at 96 dots per inch: 2540 HIMETRIC make an inch of 96 pixels.
std::int32_t PixelsToHimetric(std::int32_t pixels);
// Rounded to the nearest pixel, halves to even.
std::int32_t HimetricToPixels(std::int32_t himetric);

}  // namespace nomvex::forms
