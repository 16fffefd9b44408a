// XpBs: the background and border steps of the styles other than 3 (classic, flat, tinted
// and borderless), the container's picture behind a transparent button, and the bevels.

#include "XpBs.h"

#include "ColorHelpers.h"
#include "MemoryImage.h"
#include "platform/forms/objects/SystemColors.h"
#include "platform/gdi/Gdi.h"

#include <cmath>

namespace nomvex::controls {

namespace {

namespace syscolor = forms::syscolor;

// A channel value moved by an amount; MakeColor keeps it within 0 to 255.
long long Plus(double channel, long long amount) {
    return static_cast<long long>(channel) + amount;
}

}  // namespace

// ---- Background --------------------------------------------------------------------------

// The pipeline's clear has filled the image with the surface's background colour already.
void XpBs::PaintPlainBackground() {
    if (m_transparentBG) {
        CopyContainerBackground();
    }
}

// The face takes its colour by setting the surface's background colour, which clears the
// whole image to it and stays for the next paint's clear. While hot or pressed that colour
// covers the container's picture, even on a transparent button.
void XpBs::PaintTintedBackground() {
    if (!m_transparentBG || m_input.pressed == kOn) {
        m_surface.SetBackColor(m_backColor);
    } else {
        CopyContainerBackground();
    }
    const Channels highlight = SplitColor(ResolveColor(syscolor::kHighlight));
    if (m_input.pressed == kOff && m_input.mouseOver == kOn) {
        m_surface.SetBackColor(m_xpDefaultColors
                                   ? MakeColor(Plus(highlight.red, 171), Plus(highlight.green, 154),
                                               Plus(highlight.blue, 108))
                                   : m_xpColorHover);
    }
    if (m_input.pressed == kOn) {
        m_surface.SetBackColor(m_xpDefaultColors
                                   ? MakeColor(Plus(highlight.red, 156), Plus(highlight.green, 139),
                                               Plus(highlight.blue, 108))
                                   : m_xpColorPressed);
    }
}

// The part of the container's background picture that lies under the control. Only that
// picture shows through, not the controls under this one. A step that cannot be done is left
// out and the next one goes on; without a picture (or with one that is no bitmap) there is
// nothing to copy and the cleared face shows.
void XpBs::CopyContainerBackground() {
    const forms::Extender extender = m_surface.GetExtender();
    const auto pixels = [&](double length) {
        return static_cast<int>(
            std::floor(forms::ControlSurface::ScaleX(length, extender.containerScaleMode,
                                                     forms::ControlSurface::kPixels) +
                       0.5));
    };
    const int x = pixels(extender.left);
    const int y = pixels(extender.top);
    const forms::PictureRef& picture = extender.containerPicture;
    if (!picture || picture->GetType() != forms::Picture::Type::Bitmap || !picture->Bitmap()) {
        return;
    }
    const auto& dc = m_surface.Dc();
    // At a higher device scale the window's larger picture, where it has one.
    if (const MemoryImage memory(dc, picture->BitmapFor(gdi::GetDeviceScale(dc))); memory) {
        // What lies past the picture's edge is left as the clear painted it.
        gdi::BitBlt(dc, 0, 0, m_pixelWidth, m_pixelHeight, memory.Dc(), x, y, gdi::SRCCOPY);
    }
}

// ---- Borders -----------------------------------------------------------------------------

// Style 2: a frame in the caption colour while hot, or always when asked for; none while a
// designer shows the button.
void XpBs::DrawTintedBorders() {
    if (!m_surface.GetAmbient().userMode) {
        return;
    }
    if (m_xpShowBorderAlways || m_input.mouseOver == kOn) {
        PaintRect(0, 0, m_pixelWidth, m_pixelHeight, m_foreColor, kFrame);
    }
}

// Styles 0 and 1, and every style without a name: style 0 shows its raised edge at rest as
// well, and the default frame while focused; both show it as the window's default button,
// pressed or not. A designer sees the raised edge alone.
void XpBs::DrawBevelledBorders() {
    if (!m_surface.GetAmbient().userMode) {
        DrawRaisedEdge();
        return;
    }
    const bool classic = m_buttonStyle == Style::Classic;
    if (m_input.pressed == kOn) {
        DrawSunkenEdge();
    }
    if (m_input.pressed == kOff && m_input.mouseOver == kOn) {
        DrawRaisedEdge();
    }
    if (m_input.pressed == kOff && m_input.mouseOver == kOff && classic) {
        DrawRaisedEdge();
    }
    if (m_surface.GetExtender().isDefault ||
        (m_input.hasFocus == kOn && classic && m_input.pressed == kOff)) {
        DrawDefaultFrame();
    }
}

// Light on the top row and left column, shadow on the bottom row and right column; a frame
// one pixel past the surface paints only its top and left edges.
void XpBs::DrawRaisedEdge() {
    if (m_bevel >= 2) {
        DrawBevel(true, ResolveColor(m_surface.BackColor()), m_bevel, m_bevelDepth);
        return;
    }
    PaintRect(0, 0, m_pixelWidth, m_pixelHeight, syscolor::kButtonShadow, kFrame);
    PaintRect(0, 0, m_pixelWidth + 1, m_pixelHeight + 1, syscolor::k3DHighlight, kFrame);
}

void XpBs::DrawSunkenEdge() {
    if (m_bevel >= 2) {
        DrawBevel(false, ResolveColor(m_surface.BackColor()), m_bevel, m_bevelDepth);
        return;
    }
    PaintRect(0, 0, m_pixelWidth, m_pixelHeight, syscolor::k3DHighlight, kFrame);
    PaintRect(0, 0, m_pixelWidth + 1, m_pixelHeight + 1, syscolor::kButtonShadow, kFrame);
}

// Rings from the count in to the edge: raised, frames darker ring by ring outward with top and
// left lines lighter ring by ring outward; sunken, the other way round. Lightening adds the
// depth to all three channels alike, darkening follows ShadeColor's own rule for blue, so the
// two bevels are no mirror images.
void XpBs::DrawBevel(bool raised, std::uint32_t color, std::int16_t count, std::int32_t depth) {
    const auto darker = [depth](std::uint32_t c) { return ShadeColor(c, -depth); };
    const auto lighter = [depth](std::uint32_t c) {
        const Channels split = SplitColor(c);
        return MakeColor(Plus(split.red, depth), Plus(split.green, depth), Plus(split.blue, depth));
    };
    const std::int32_t w = m_pixelWidth, h = m_pixelHeight;
    std::uint32_t c = color;
    for (std::int32_t i = count; i >= 0; --i) {
        c = raised ? darker(c) : lighter(c);
        PaintRect(i, i, w - i, h - i, c, kFrame);
    }
    std::uint32_t k = color;
    for (std::int32_t i = count; i >= 0; --i) {
        k = raised ? lighter(k) : darker(k);
        DrawLine(i, i, w - (i + 1), i, k);
        DrawLine(i, i, i, h - (i + 1), k);
    }
}

// Over the edge already drawn: a deeper raised bevel, or a second shadow line inside the
// right and bottom edges with the light top and left again. The depth is added to in 32
// bits, so the largest BEVELDEPTH cannot overflow.
void XpBs::DrawDefaultFrame() {
    if (m_bevel >= 2) {
        DrawBevel(true, ResolveColor(m_surface.BackColor()), m_bevel,
                  std::int32_t{m_bevelDepth} + 3);
        return;
    }
    PaintRect(0, 0, m_pixelWidth - 1, m_pixelHeight - 1, syscolor::kButtonShadow, kFrame);
    PaintRect(0, 0, m_pixelWidth + 1, m_pixelHeight + 1, syscolor::k3DHighlight, kFrame);
}

}  // namespace nomvex::controls
