/*
 * Keeps one bitmap as the lasting image of a control and draws into it through a device context,
 * while a host object shows it and is told of state changes. Construction, a resize and a change
 * of device scale all meet in MakeImage, which makes bitmap and context together, puts colours,
 * font and stretch mode back and clears. Earlier drawing is therefore gone after each of them, and
 * settings that must outlive a context are held in fields. A picture is painted only after its
 * source has been cut to the picture, one axis at a time.
 */
#include "ControlSurface.h"

#include "base/WholeNumber.h"
#include "platform/forms/objects/FontObject.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cmath>

namespace nomvex::forms {

namespace {

// One unit in pixels, at 96 dots per inch.
double PixelsPerUnit(int unit) {
    switch (unit) {
        case ControlSurface::kTwips:
            // 1440 twips make an inch, so 15 of them are one pixel.
            return 96.0 / 1440.0;
        case ControlSurface::kPoints:
            return 96.0 / 72.0;
        case ControlSurface::kInches:
            return 96.0;
        case ControlSurface::kMillimeters:
            return 96.0 / 25.4;
        case ControlSurface::kCentimeters:
            return 96.0 / 2.54;
        case ControlSurface::kHimetric:
            return 96.0 / 2540.0;
        // Pixels land here, as do kUser and unknown units; a factor of 1 also keeps ScaleX from
        // dividing by zero.
        default:
            return 1.0;
    }
}

int Round(float value) {
    return base::WholeNumber<int>(value);
}

}  // namespace

std::uint32_t ResolveColorValue(std::uint32_t color) {
    // The sign test catches values with the top bit set, the second those from 0x01000000 to
    // 0x7FFFFFFF. For 0x8000000F the mask leaves index 15.
    if (static_cast<std::int32_t>(color) < 0 || color > 0x00FFFFFFu) {
        return gdi::GetSysColor(static_cast<int>(color & 0x00FFFFFFu));
    }
    return color;
}

// MakeImage ends in a ShowImage call, so the host must be able to take one while this object is
// still being constructed.
ControlSurface::ControlSurface(SurfaceHost& host, int widthPixels, int heightPixels)
    : m_host(host), m_stretchMode(gdi::DcState{}.stretchMode) {
    MakeImage(widthPixels, heightPixels);
}

void ControlSurface::MakeImage(int widthPixels, int heightPixels) {
    // A window can be narrower than a pixel; its image still has one.
    m_image = gdi::CreateBitmap(gdi::DeviceExtent(std::max(widthPixels, 1), m_deviceScale),
                                gdi::DeviceExtent(std::max(heightPixels, 1), m_deviceScale), 1, 32,
                                nullptr);
    // A new context knows nothing of the old one's settings, so these go in as its starting state;
    // colours and font follow below.
    gdi::DcState start;
    start.scale = m_deviceScale;
    start.bkMode = gdi::TRANSPARENT;
    start.stretchMode = m_stretchMode;
    m_dc = gdi::CreateSurfaceDC(m_image, start);
    ApplyColors();
    // The font handle outlives the context: it is made for the first image and reused for later
    // ones until SetFont replaces it.
    if (!m_gdiFont) {
        m_gdiFont = FontObject(m_font).CreateGdiFont();
    }
    gdi::SelectObject(m_dc, m_gdiFont);
    Cls();
}

// The context receives resolved RGB values, not system colour indexes, so this has to run again
// whenever a colour field changes or a context is made.
void ControlSurface::ApplyColors() {
    gdi::SetTextColor(m_dc, ResolveColorValue(m_foreColor));
    gdi::SetBkColor(m_dc, ResolveColorValue(m_backColor));
}

const gdi::HDC& ControlSurface::Dc() {
    // The host is told before the caller has drawn, since drawing through the returned context
    // sends no notice of its own.
    m_host.ShowImage();
    return m_dc;
}

void ControlSurface::SetScaleMode(int mode) {
    m_scaleMode = mode;
}

int ControlSurface::WidthPixels() const {
    return m_image->LogicalWidth();
}
int ControlSurface::HeightPixels() const {
    return m_image->LogicalHeight();
}

double ControlSurface::ScaleWidth() const {
    return ScaleX(WidthPixels(), kPixels, m_scaleMode);
}
double ControlSurface::ScaleHeight() const {
    return ScaleY(HeightPixels(), kPixels, m_scaleMode);
}

// Converts by way of pixels: 2 inches in points are 2 * 96 / (96 / 72) = 144.
double ControlSurface::ScaleX(double value, int from, int to) {
    return value * PixelsPerUnit(from) / PixelsPerUnit(to);
}

void ControlSurface::SetAutoRedraw(bool on) {
    m_autoRedraw = on;
    if (!on) {
        m_host.ShowImage();
    }
}

void ControlSurface::SetStretchMode(int mode) {
    // Kept in the field as well, because MakeImage starts the next context from it.
    m_stretchMode = mode;
    gdi::SetStretchBltMode(m_dc, mode);
}

void ControlSurface::Cls() {
    const gdi::RECT all{0, 0, WidthPixels(), HeightPixels()};
    auto brush = gdi::CreateSolidBrush(ResolveColorValue(m_backColor));
    gdi::FillRect(m_dc, &all, brush);
    // Clearing also takes the current drawing position back to the corner.
    gdi::MoveToEx(m_dc, 0, 0, nullptr);
    m_host.ShowImage();
}

void ControlSurface::PaintPicture(const PictureRef& picture, float x, float y, float width,
                                  float height, float xSource, float ySource, float widthSource,
                                  float heightSource) {
    // Corner and extent are rounded separately: x 0.6 with width 0.6 gives start 1 and length 1.
    const PixelBox to{Round(x), Round(y), Round(width), Round(height)};
    const PixelBox from{Round(xSource), Round(ySource), Round(widthSource), Round(heightSource)};
    // Told before the checks below, so the host also hears of calls that draw nothing, and gets
    // the rectangles before they are cut.
    m_host.PicturePainted({picture, to, from});
    if (!picture) {
        return;
    }
    // The type alone is not enough: Picture::OfKind makes pictures of a type with null handles,
    // and those are left undrawn.
    const bool isBitmap = picture->GetType() == Picture::Type::Bitmap && picture->Bitmap();
    const bool isIcon = picture->GetType() == Picture::Type::Icon && picture->Icon();
    if (!isBitmap && !isIcon) {
        return;
    }
    const int pictureWidth =
        isBitmap ? picture->Bitmap()->LogicalWidth() : picture->Icon()->Width();
    const int pictureHeight =
        isBitmap ? picture->Bitmap()->LogicalHeight() : picture->Icon()->Height();
    // Nothing is read from outside the picture.
    const auto across = ClampToPicture({to.x, to.width, from.x, from.width}, pictureWidth);
    const auto down = ClampToPicture({to.y, to.height, from.y, from.height}, pictureHeight);
    if (!across || !down) {
        return;
    }
    // Source numbers are in the picture's logical pixels, so the same ones serve its own bitmap
    // and the double-sized one, whose scale is 2.
    const auto blit = [&](const gdi::HDC& memory, gdi::DWORD rop) {
        gdi::StretchBlt(m_dc, across->start, down->start, across->length, down->length, memory,
                        across->source, down->source, across->sourceLength, down->sourceLength,
                        rop);
    };
    auto memory = gdi::CreateCompatibleDC(m_dc);
    if (isBitmap) {
        // On a surface of more device pixels the larger bitmap, of the same logical size:
        // its pixels land on the device's, where the picture's own would be enlarged.
        const auto previous = gdi::SelectObject(memory, picture->BitmapFor(m_deviceScale));
        blit(memory, gdi::SRCCOPY);
        gdi::SelectObject(memory, previous);
    } else {
        // Through the icon's mask, then its image, each scaled as DrawIconEx scales an icon
        // (deleting scan lines), with the mask's 1 as white and 0 as black whatever the
        // surface's colours.
        gdi::ICONINFO info;
        gdi::GetIconInfo(picture->Icon(), &info);
        // The context is also the one the control draws with, so its mode and both colours are
        // saved here and put back after the icon.
        const int mode = gdi::SetStretchBltMode(m_dc, gdi::COLORONCOLOR);
        const auto text = gdi::SetTextColor(m_dc, gdi::RGB(0, 0, 0));
        const auto back = gdi::SetBkColor(m_dc, gdi::RGB(255, 255, 255));
        const auto previous = gdi::SelectObject(memory, info.hbmMask);
        // The order matters: AND keeps the surface where the mask is white and blackens it where
        // the mask is black, then XOR puts the image's colours on the black part. Where the image
        // is black, XOR changes nothing.
        blit(memory, gdi::SRCAND);
        gdi::SelectObject(memory, info.hbmColor);
        blit(memory, gdi::SRCINVERT);
        gdi::SelectObject(memory, previous);
        gdi::SetBkColor(m_dc, back);
        gdi::SetTextColor(m_dc, text);
        gdi::SetStretchBltMode(m_dc, mode);
    }
    m_host.ShowImage();
}

std::optional<PictureSpan> ClampToPicture(const PictureSpan& span, int pictureSize) {
    // A zero source length would also be the divisor of the scale below.
    if (span.length == 0 || span.sourceLength == 0) {
        return std::nullopt;
    }
    // Summed in 64 bits, since start plus length can pass the range of int. Low and high are in
    // order even when the length is negative.
    const std::int64_t low =
        std::min<std::int64_t>(span.source, std::int64_t{span.source} + span.sourceLength);
    const std::int64_t high =
        std::max<std::int64_t>(span.source, std::int64_t{span.source} + span.sourceLength);
    const std::int64_t a = std::max<std::int64_t>(low, 0);
    const std::int64_t b = std::min<std::int64_t>(high, pictureSize);
    if (a >= b) {
        return std::nullopt;
    }
    // A source wholly inside goes back exactly as given, without the rounding below.
    if (a == low && b == high) {
        return span;
    }
    // Read in the direction given: a negative extent mirrors.
    const bool forwards = span.sourceLength > 0;
    const std::int64_t from = forwards ? a : b;
    const std::int64_t to = forwards ? b : a;
    // Start 10, length 100, source -5, source length 20 on a picture of 10: the source is cut to
    // 0..10, the scale is 5, the ends land at 35 and 85, and the result is 35, 50, 0, 10.
    // Mirrored, 0, 40, 20, -20 on a picture of 15 gives scale -2 and the result 10, 30, 15, -15.
    const double scale = double(span.length) / span.sourceLength;
    const auto place = [&](std::int64_t u) {
        return static_cast<int>(std::llround(span.start + double(u - span.source) * scale));
    };
    PictureSpan cut{place(from), place(to) - place(from), static_cast<int>(from),
                    static_cast<int>(to - from)};
    // A strong reduction can round both ends of the remaining part to the same pixel.
    if (cut.length == 0) {
        return std::nullopt;
    }
    return cut;
}

void ControlSurface::SetBackColor(std::uint32_t color) {
    m_backColor = color;
    ApplyColors();
    Cls();
}

void ControlSurface::SetForeColor(std::uint32_t color) {
    m_foreColor = color;
    ApplyColors();
}

void ControlSurface::SetFont(const FontDescription& font) {
    m_font = font;
    // FontObject rounds the size in its own copy, so Font() still returns it as given. The context
    // keeps its old selection until the new handle is selected.
    m_gdiFont = FontObject(m_font).CreateGdiFont();
    gdi::SelectObject(m_dc, m_gdiFont);
}

void ControlSurface::SetEnabled(bool enabled) {
    m_enabled = enabled;
    m_host.EnabledChanged(enabled);
}

void ControlSurface::SetMousePointer(std::int16_t shape) {
    m_mousePointer = shape;
    m_host.PointerChanged(m_mousePointer, m_mouseIcon);
}

void ControlSurface::SetMouseIcon(PictureRef icon) {
    m_mouseIcon = std::move(icon);
    m_host.PointerChanged(m_mousePointer, m_mouseIcon);
}

void ControlSurface::SetAccessKeys(std::string keys) {
    m_accessKeys = std::move(keys);
    m_host.AccessKeysChanged(m_accessKeys);
}

// Only asks: 1500 twips go out as 100 pixels, and the image is remade when SizeChanged is called.
void ControlSurface::SetSize(double widthTwips, double heightTwips) {
    m_host.RequestSize(base::WholeNumber<int>(ScaleX(widthTwips, kTwips, kPixels)),
                       base::WholeNumber<int>(ScaleY(heightTwips, kTwips, kPixels)));
}

void ControlSurface::SetWindowRegion(gdi::HRGN region) {
    // Stored first, because the host is handed a pointer to the region this handle holds.
    m_region = std::move(region);
    m_host.SetWindowRegion(m_region ? &m_region->Value() : nullptr);
}

const gdi::Bitmap& ControlSurface::Image() const {
    return *m_image;
}

bool ControlSurface::SetDeviceScale(double scale) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(scale >= gdi::DeviceMap::kMinScale && scale <= gdi::DeviceMap::kMaxScale)) {
        return false;
    }
    if (scale != m_deviceScale) {
        // The image is the only place the logical size is kept, so it is read before MakeImage
        // replaces it.
        const int width = WidthPixels();
        const int height = HeightPixels();
        m_deviceScale = scale;
        MakeImage(width, height);
    }
    return true;
}

void ControlSurface::SizeChanged(int widthPixels, int heightPixels) {
    // Runs for an unchanged size too, which still clears the image.
    MakeImage(widthPixels, heightPixels);
}

}  // namespace nomvex::forms
