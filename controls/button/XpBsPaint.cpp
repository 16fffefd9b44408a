// XpBs: the paint pipeline, the resize handling, the style-3 face and window region, and the
// caption's layout and drawing.

#include "XpBs.h"

#include "ColorHelpers.h"
#include "platform/gdi/Gdi.h"

#include <cmath>

namespace nomvex::controls {

namespace {

constexpr std::uint32_t kDarkShadow = 0x80000015;    // COLOR_3DDKSHADOW
constexpr std::uint32_t kHighlight3D = 0x80000014;   // COLOR_3DHIGHLIGHT
constexpr std::uint32_t kButtonShadow = 0x80000010;  // COLOR_BTNSHADOW

constexpr gdi::UINT kMeasureFlags =
    gdi::DT_CALCRECT | gdi::DT_WORDBREAK | gdi::DT_VCENTER | gdi::DT_CENTER;
constexpr gdi::UINT kDrawFlags = gdi::DT_WORDBREAK | gdi::DT_VCENTER | gdi::DT_CENTER;

// A shading amount from a single-precision step: computed in double precision, rounded to
// the nearest integer with halves to the even neighbour.
std::int32_t GradientShade(float step, int i) {
    return static_cast<std::int32_t>(std::nearbyint(-static_cast<double>(step) * i));
}

}  // namespace

// ---- Pipeline --------------------------------------------------------------------------

void XpBs::Refresh() {
    m_surface.SetAutoRedraw(true);
    m_surface.Cls();
    PaintBackground();
    if (m_buttonStyle != 4) {
        DrawBorders();
    }
    LayoutContent();
    DrawPicture();
    if (m_input.hasFocus == 1 && m_showFocusRect && m_buttonStyle != 3) {
        gdi::DrawFocusRect(m_surface.Dc(), &m_focusRect);
    }
    DrawCaption();
    m_surface.SetAutoRedraw(false);
}

void XpBs::Resize() {
    // At least 10 pixels each way; each change of size runs this handler again, nested.
    if (m_surface.ScaleWidth() < 10) {
        m_surface.SetSize(150, forms::ControlSurface::ScaleY(m_surface.HeightPixels(),
                                                             forms::ControlSurface::kPixels,
                                                             forms::ControlSurface::kTwips));
    }
    if (m_surface.ScaleHeight() < 10) {
        m_surface.SetSize(
            forms::ControlSurface::ScaleX(m_surface.WidthPixels(), forms::ControlSurface::kPixels,
                                          forms::ControlSurface::kTwips),
            150);
    }
    m_pixelWidth = static_cast<std::int32_t>(std::lround(m_surface.ScaleWidth()));
    m_pixelHeight = static_cast<std::int32_t>(std::lround(m_surface.ScaleHeight()));
    m_focusRect = {4, 4, m_pixelWidth - 4, m_pixelHeight - 4};
    if (m_buttonStyle == 3) {
        ShapeWindowRegion();
    }
    Refresh();
}

// The background and border steps of the styles other than 3 come with those styles; the
// style-3 face is painted whole by its border step.
void XpBs::PaintBackground() {}

void XpBs::DrawBorders() {
    if (m_buttonStyle != 3) {
        return;
    }
    if (!m_surface.GetAmbient().userMode) {
        DrawXpFace(0, 0);
    } else if (m_input.pressed == 1) {
        DrawXpFace(2, 0);
    } else if (m_input.mouseOver == 1) {
        DrawXpFace(0, 1);
    } else {
        DrawXpFace(0, 0);
    }
}

// Buttons with a picture are drawn by the picture step of a later stage; buttons without one
// have nothing to draw here.
void XpBs::DrawPicture() {}

// ---- Primitives ------------------------------------------------------------------------

void XpBs::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    std::uint32_t color) {
    const auto& dc = m_surface.Dc();
    auto pen = gdi::CreatePen(gdi::PS_SOLID, 0, color);
    gdi::HPEN previous = gdi::SelectObject(dc, pen);
    // Only the pen of the previous line is released; the first one replaced is the
    // context's own.
    if (m_linePen && previous == m_linePen) {
        gdi::DeleteObject(previous);
    }
    m_linePen = std::move(pen);
    gdi::MoveToEx(dc, x1, y1, nullptr);
    gdi::LineTo(dc, x2, y2);
}

void XpBs::PaintRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                     std::uint32_t color, std::uint8_t fill) {
    auto brush = gdi::CreateSolidBrush(ResolveColor(color));
    const gdi::RECT rect{left, top, right, bottom};
    if (fill == 1) {
        gdi::FillRect(m_surface.Dc(), &rect, brush);
    } else {
        gdi::FrameRect(m_surface.Dc(), &rect, brush);
    }
    gdi::DeleteObject(brush);
}

// ---- Style 3 ---------------------------------------------------------------------------

void XpBs::DrawXpFace(std::uint8_t faceMode, std::uint8_t hot) {
    const std::int32_t w = m_pixelWidth;
    const std::int32_t h = m_pixelHeight;
    const auto& dc = m_surface.Dc();
    const std::uint32_t outline = ResolveColor(kDarkShadow);
    const auto drawOutline = [&] {
        PaintRect(0, 0, w, h, outline, 0);
        for (const auto& [x, y] : {std::pair{1, 1}, {1, h - 2}, {w - 2, 1}, {w - 2, h - 2}}) {
            gdi::SetPixelV(dc, x, y, outline);
        }
    };
    struct Edge {
        std::int32_t x1, y1, x2, y2, shade;
    };
    const auto edges = [&](std::uint32_t base, std::initializer_list<Edge> list) {
        for (const auto& e : list) {
            DrawLine(e.x1, e.y1, e.x2, e.y2, ShadeColor(base, e.shade));
        }
    };
    const auto ring = [&](std::uint32_t color, std::int32_t bottom, std::int32_t top,
                          std::int32_t second, std::int32_t sides) {
        PaintRect(1, 2, w - 1, h - 2, color, 0);
        edges(ResolveColor(color), {{2, h - 2, w - 2, h - 2, bottom},
                                    {2, 1, w - 2, 1, top},
                                    {1, 2, w - 1, 2, second},
                                    {2, 3, 2, h - 3, sides},
                                    {w - 3, 3, w - 3, h - 3, sides}});
    };

    PaintRect(0, 0, w, h, m_backColor, 1);

    if (!Enabled()) {
        const std::uint32_t base = ShadeColor(ResolveColor(m_backColor), 48);
        PaintRect(0, 0, w, h, ShadeColor(base, -24), 1);
        PaintRect(0, 0, w, h, ShadeColor(base, -84), 0);
        const std::uint32_t corner = ShadeColor(base, -72);
        for (const auto& [x, y] : {std::pair{1, 1}, {1, h - 2}, {w - 2, 1}, {w - 2, h - 2}}) {
            gdi::SetPixelV(dc, x, y, corner);
        }
        return;
    }

    if (faceMode == 0) {
        const std::uint32_t base = ShadeColor(ResolveColor(m_backColor), 48);
        const float step = 25.0f / static_cast<float>(h);
        for (int i = 1; i <= h; ++i) {
            DrawLine(0, i, w, i, ShadeColor(base, GradientShade(step, i)));
        }
        drawOutline();
        const std::uint32_t focus = m_xpDefaultColors ? gdi::RGB(140, 170, 230) : m_xpColorPressed;
        const std::uint32_t hover = m_xpDefaultColors ? gdi::RGB(225, 153, 71) : m_xpColorHover;
        if (m_input.hasFocus == 1) {
            ring(focus, -33, 65, 50, 31);
        } else {
            edges(base, {{2, h - 2, w - 2, h - 2, -48},
                         {1, h - 3, w - 2, h - 3, -32},
                         {w - 2, 2, w - 2, h - 2, -36},
                         {w - 3, 3, w - 3, h - 3, -24},
                         {2, 1, w - 2, 1, 16},
                         {1, 2, w - 2, 2, 10},
                         {1, 2, 1, h - 2, -5},
                         {2, 3, 2, h - 3, -10}});
        }
        if (hot == 1) {
            ring(hover, -40, 90, 35, 20);
        }
        return;
    }

    if (faceMode == 2) {
        const std::uint32_t base = ShadeColor(ShadeColor(ResolveColor(m_backColor), 48), -32);
        const float step = 15.0f / static_cast<float>(h);
        for (int i = 1; i <= h; ++i) {
            DrawLine(0, h - i, w, h - i, ShadeColor(base, GradientShade(step, i)));
        }
        drawOutline();
        edges(base, {{2, h - 2, w - 2, h - 2, 16},
                     {1, h - 3, w - 2, h - 3, 10},
                     {w - 2, 2, w - 2, h - 2, 5},
                     {w - 3, 3, w - 3, h - 3, 0},
                     {2, 1, w - 2, 1, -32},
                     {1, 2, w - 2, 2, -24},
                     {1, 2, 1, h - 2, -32},
                     {2, 2, 2, h - 2, -22}});
    }
}

void XpBs::ShapeWindowRegion() {
    const std::int32_t w = m_pixelWidth;
    const std::int32_t h = m_pixelHeight;
    auto region = gdi::CreateRectRgn(0, 0, w, h);
    const gdi::RECT strips[] = {
        {0, 0, 2, 1}, {0, h - 1, 2, h},     {w - 2, 0, w, 1}, {w - 2, h - 1, w, h},
        {0, 1, 1, 2}, {0, h - 2, 1, h - 1}, {w - 1, 1, w, 2}, {w - 1, h - 2, w, h - 1},
    };
    for (const auto& strip : strips) {
        auto work = gdi::CreateRectRgn(strip.left, strip.top, strip.right, strip.bottom);
        gdi::CombineRgn(region, region, work, gdi::RGN_DIFF);
        gdi::DeleteObject(work);
    }
    // The window owns it from now on and frees the one it had.
    m_surface.SetWindowRegion(region);
    m_region = std::move(region);
}

// ---- Layout and caption ----------------------------------------------------------------

void XpBs::MeasureCaption() {
    m_textParams = gdi::DRAWTEXTPARAMS{20, 1, 1, 1, 0};
    gdi::DrawTextExA(m_surface.Dc(), m_caption.c_str(), -1, &m_captionRect, kMeasureFlags,
                     &m_textParams);
    const std::int32_t tw = m_captionRect.right - m_captionRect.left;
    const std::int32_t th = m_captionRect.bottom - m_captionRect.top;
    const std::int32_t cw = m_contentRect.right - m_contentRect.left;
    const std::int32_t ch = m_contentRect.bottom - m_contentRect.top;
    m_captionRect.left = m_contentRect.left + (cw - tw) / 2;
    m_captionRect.top = m_contentRect.top + (ch - th) / 2;
    m_captionRect.right = m_captionRect.left + tw;
    m_captionRect.bottom = m_captionRect.top + th;
}

void XpBs::LayoutContent() {
    const std::int32_t w = static_cast<std::int32_t>(std::lround(m_surface.ScaleWidth()));
    const std::int32_t h = static_cast<std::int32_t>(std::lround(m_surface.ScaleHeight()));
    m_outerRect = {0, 0, w - 1, h - 1};
    m_contentRect = {m_outerRect.left + 4, m_outerRect.top + 4, m_outerRect.right - 3,
                     m_outerRect.bottom - 3};
    const std::int32_t cl = m_contentRect.left, ct = m_contentRect.top;
    const std::int32_t cw = m_contentRect.right - cl, ch = m_contentRect.bottom - ct;
    const std::int32_t pw = m_pictureWidth, ph = m_pictureHeight;

    if (!m_shownPicture) {
        m_captionRect = m_contentRect;
        MeasureCaption();
        return;
    }
    if (m_caption.empty()) {
        m_pictureRect.left = (cw - pw) / 2 + cl;
        m_pictureRect.top = (ch - ph) / 2 + ct;
        m_pictureRect.right = m_pictureRect.left + pw;
        m_pictureRect.bottom = m_pictureRect.top + ph;
        return;
    }
    m_captionRect = m_contentRect;
    MeasureCaption();
    const std::int32_t tw = m_captionRect.right - m_captionRect.left;
    const std::int32_t th = m_captionRect.bottom - m_captionRect.top;
    gdi::RECT& p = m_pictureRect;
    gdi::RECT& c = m_captionRect;
    switch (m_picturePosition) {
        case 0:
            p.left = (cw - pw) / 2 + cl;
            p.top = (ch - (ph + 4 + th)) / 2 + ct;
            p.right = p.left + pw;
            p.bottom = p.top + ph;
            c.left = (cw - tw) / 2 + cl;
            c.top = p.bottom + 4;
            break;
        case 1:
            p.left = (cw - (pw + 4 + tw)) / 2 + cl;
            p.top = (ch - ph) / 2 + ct;
            p.right = p.left + pw;
            p.bottom = p.top + ph;
            c.left = p.right + 4;
            c.top = (ch - th) / 2 + ct;
            break;
        case 2:
            c.left = (cw - (pw + 4 + tw)) / 2 + cl;
            c.top = (ch - th) / 2 + ct;
            c.right = c.left + tw;
            p.left = c.right + 4;
            p.top = (ch - ph) / 2 + ct;
            p.right = p.left + pw;
            p.bottom = p.top + ph;
            break;
        case 3:
            c.left = (cw - tw) / 2 + cl;
            c.top = (ch - (ph + 4 + th)) / 2 + ct;
            c.bottom = c.top + th;
            p.left = (cw - pw) / 2 + cl;
            p.top = c.bottom + 4;
            p.right = p.left + pw;
            p.bottom = p.top + ph;
            break;
        default:
            return;
    }
    c.right = c.left + tw;
    c.bottom = c.top + th;
}

void XpBs::DrawCaption() {
    if (m_caption.empty()) {
        return;
    }
    const auto& dc = m_surface.Dc();
    const std::uint32_t foreColor = ResolveColor(m_foreColor);
    gdi::SetTextColor(dc, foreColor);
    gdi::RECT rect = m_captionRect;
    if (m_input.pressed == 1 && m_buttonStyle != 2) {
        rect = {rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
    }
    if (Enabled()) {
        gdi::DrawTextExA(dc, m_caption.c_str(), -1, &rect, kDrawFlags, &m_textParams);
        return;
    }
    gdi::RECT raised{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
    gdi::SetTextColor(dc, ResolveColor(kHighlight3D));
    gdi::DrawTextExA(dc, m_caption.c_str(), -1, &raised, kDrawFlags, &m_textParams);
    gdi::SetTextColor(dc, ResolveColor(kButtonShadow));
    gdi::DrawTextExA(dc, m_caption.c_str(), -1, &rect, kDrawFlags, &m_textParams);
    gdi::SetTextColor(dc, ResolveColor(m_surface.ForeColor()));
}

}  // namespace nomvex::controls
