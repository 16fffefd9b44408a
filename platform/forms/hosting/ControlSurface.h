#pragma once

#include "SurfaceHost.h"
#include "platform/forms/description/Settings.h"
#include "platform/forms/objects/Picture.h"
#include "platform/forms/objects/SystemColors.h"
#include "platform/gdi/Handle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nomvex::forms {

// The child window and drawing surface of one custom control: a persistent image the
// window shows, a device context over it, the surface's colours, font, enabled state,
// pointer, tag and access keys, and the way to its container and the services.
class ControlSurface {
public:
    // The units of ScaleMode and ScaleX.
    enum ScaleUnit {
        kUser = 0,
        kTwips = 1,
        kPoints = 2,
        kPixels = 3,
        kInches = 5,
        kMillimeters = 6,
        kCentimeters = 7,
        kHimetric = 8
    };

    ControlSurface(SurfaceHost& host, int widthPixels, int heightPixels);
    ControlSurface(const ControlSurface&) = delete;
    ControlSurface& operator=(const ControlSurface&) = delete;

    WindowHandle Hwnd() const { return m_host.Hwnd(); }

    // The surface context over the image, with the surface's colours and font selected and a
    // transparent background mode. Drawing into it shows.
    const gdi::HDC& Dc();
    int ScaleMode() const { return m_scaleMode; }
    void SetScaleMode(int mode);
    double ScaleWidth() const;
    double ScaleHeight() const;
    // Lengths between units; 0 and unknown units count as pixels.
    static double ScaleX(double value, int from, int to);
    static double ScaleY(double value, int from, int to) { return ScaleX(value, from, to); }
    int WidthPixels() const;
    int HeightPixels() const;

    void SetAutoRedraw(bool on);
    bool AutoRedraw() const { return m_autoRedraw; }
    // Fills the image with the background colour.
    void Cls();
    // Copies the source rectangle of a bitmap or icon picture, scaled, into the destination
    // rectangle; all in pixels, each rounded to the nearest whole pixel, a half to the even
    // one. A bitmap is scaled by the context's stretch mode; an icon is drawn through its
    // mask, scaled as DrawIconEx scales one (deleting scan lines). A source reaching past the
    // picture is cut to it, with the destination cut in proportion, so that nothing is read
    // outside the picture; an empty source draws nothing. At a device scale above 1 a bitmap
    // picture with a larger bitmap is drawn from that one.
    void PaintPicture(const PictureRef& picture, float x, float y, float width, float height,
                      float xSource, float ySource, float widthSource, float heightSource);

    // How PaintPicture drops the pixels it shrinks away (BLACKONWHITE, COLORONCOLOR, ...): the
    // surface context's stretch mode, kept when the image is made anew.
    int StretchMode() const { return m_stretchMode; }
    void SetStretchMode(int mode);

    // Colour values, resolved when used, so that system colours follow the desktop.
    std::uint32_t BackColor() const { return m_backColor; }
    // Also clears the image to the new colour.
    void SetBackColor(std::uint32_t color);
    std::uint32_t ForeColor() const { return m_foreColor; }
    void SetForeColor(std::uint32_t color);
    const FontDescription& Font() const { return m_font; }
    void SetFont(const FontDescription& font);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    std::int16_t MousePointer() const { return m_mousePointer; }
    void SetMousePointer(std::int16_t shape);
    const PictureRef& MouseIcon() const { return m_mouseIcon; }
    void SetMouseIcon(PictureRef icon);
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    const std::string& AccessKeys() const { return m_accessKeys; }
    void SetAccessKeys(std::string keys);

    // Asks the container for a new size, in twips. The control's Resize runs again, nested,
    // before this returns.
    void SetSize(double widthTwips, double heightTwips);
    // The window takes the region and shows and takes input only inside it; a null handle
    // takes the region away. The handle's region is kept, not copied.
    void SetWindowRegion(gdi::HRGN region);
    const gdi::HRGN& WindowRegion() const { return m_region; }
    void SetCapture() { m_host.SetCapture(); }

    Ambient GetAmbient() const { return m_host.GetAmbient(); }
    Extender GetExtender() const { return m_host.GetExtender(); }
    void PropertyChanged(std::string_view property) { m_host.PropertyChanged(property); }
    void RaiseEvent(std::string_view event, EventArgs& args) { m_host.RaiseEvent(event, args); }
    void RaiseEvent(std::string_view event) {
        EventArgs none;
        m_host.RaiseEvent(event, none);
    }
    void NavigateTo(std::string_view address) {
        m_host.GetServices().hyperlinks.NavigateTo(address);
    }
    Services& GetServices() { return m_host.GetServices(); }

    // The persistent image as it stands.
    const gdi::Bitmap& Image() const;
    const gdi::HBITMAP& ImageHandle() const { return m_image; }

    // The host's side: the window now has this size in pixels; a new image of it, cleared.
    void SizeChanged(int widthPixels, int heightPixels);
    // The host's side: the screen's device pixels per pixel. The image becomes
    // gdi::DeviceExtent(size, scale) device pixels on a side, cleared, and is drawn at that
    // scale; sizes, coordinates and the window region stay in pixels. False, with nothing
    // changed, for a scale the raster layer refuses.
    bool SetDeviceScale(double scale);
    double DeviceScale() const { return m_deviceScale; }

private:
    void MakeImage(int widthPixels, int heightPixels);
    void ApplyColors();

    SurfaceHost& m_host;
    gdi::HBITMAP m_image;
    gdi::HDC m_dc;
    gdi::HFONT m_gdiFont;
    gdi::HRGN m_region;
    int m_scaleMode = kTwips;
    bool m_autoRedraw = false;
    int m_stretchMode;
    double m_deviceScale = 1.0;
    std::uint32_t m_backColor = syscolor::kButtonFace;
    std::uint32_t m_foreColor = syscolor::kButtonText;
    FontDescription m_font;
    bool m_enabled = true;
    std::int16_t m_mousePointer = 0;
    PictureRef m_mouseIcon;
    std::string m_tag;
    std::string m_accessKeys;
};

// One axis of a picture painting: the destination's start and length, and the source's.
struct PictureSpan {
    int start = 0;
    int length = 0;
    int source = 0;
    int sourceLength = 0;
    friend bool operator==(const PictureSpan&, const PictureSpan&) = default;
};

// The span with its source cut to [0, pictureSize) and its destination cut in the same
// proportion; a negative length reads the source backwards (a mirror). None when nothing of
// the source lies in the picture or either length is 0.
std::optional<PictureSpan> ClampToPicture(const PictureSpan& span, int pictureSize);

// A colour value as RGB: a system colour (negative as a signed number, or above 0x00FFFFFF)
// through the system colour table, any other unchanged.
std::uint32_t ResolveColorValue(std::uint32_t color);

}  // namespace nomvex::forms
