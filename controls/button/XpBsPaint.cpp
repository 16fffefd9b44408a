// XpBs: the paint pipeline, the resize handling, the style-3 face and window region, and the
// caption's layout and drawing. The other styles' steps are in XpBsBorders.cpp, the picture's
// in XpBsPicture.cpp.

#include "XpBs.h"

#include "ColorHelpers.h"
#include "base/WholeNumber.h"
#include "platform/forms/objects/SystemColors.h"
#include "platform/gdi/Gdi.h"

#include <cmath>

namespace nomvex::controls {

namespace {

namespace syscolor = forms::syscolor;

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

// What each style does in the steps of Refresh that depend on it. A step left null is one
// the style does not have.
struct XpBs::Painter {
    void (XpBs::*background)() = nullptr;
    void (XpBs::*borders)() = nullptr;
    void (XpBs::*shapeWindow)() = nullptr;  // run by the resize handling
    bool focusRect = false;                 // the dotted rectangle, with the focus
    bool pressedShift = false;              // pressed, the caption moves one pixel right and down
};

// Styles 0 and 1 share the bevelled border step, which singles out style 0, so that a style
// with no name is drawn as style 1 there as everywhere else.
const XpBs::Painter& XpBs::PainterFor(Style style) {
    static constexpr Painter kClassic{.background = &XpBs::PaintPlainBackground,
                                      .borders = &XpBs::DrawBevelledBorders,
                                      .focusRect = true,
                                      .pressedShift = true};
    static constexpr Painter kFlat = kClassic;
    static constexpr Painter kTinted{.background = &XpBs::PaintTintedBackground,
                                     .borders = &XpBs::DrawTintedBorders,
                                     .focusRect = true,
                                     .pressedShift = false};
    // The border step paints the whole face, over the cleared image.
    static constexpr Painter kRounded{.borders = &XpBs::DrawRoundedBorders,
                                      .shapeWindow = &XpBs::ShapeWindowRegion,
                                      .focusRect = false,
                                      .pressedShift = true};
    // No border step at all.
    static constexpr Painter kBorderless{
        .background = &XpBs::PaintPlainBackground, .focusRect = true, .pressedShift = true};
    switch (style) {
        case Style::Classic:
            return kClassic;
        case Style::Tinted:
            return kTinted;
        case Style::Rounded:
            return kRounded;
        case Style::Borderless:
            return kBorderless;
        case Style::Flat:
            break;
    }
    return kFlat;
}

void XpBs::Refresh() {
    const Painter& painter = PainterFor(m_buttonStyle);
    m_surface.SetAutoRedraw(true);
    m_surface.Cls();
    if (painter.background) {
        (this->*painter.background)();
    }
    if (painter.borders) {
        (this->*painter.borders)();
    }
    DrawPicture();
    if (m_input.hasFocus == kOn && m_showFocusRect && painter.focusRect) {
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
    m_pixelWidth = base::WholeNumber<std::int32_t>(m_surface.ScaleWidth());
    m_pixelHeight = base::WholeNumber<std::int32_t>(m_surface.ScaleHeight());
    m_focusRect = {4, 4, m_pixelWidth - 4, m_pixelHeight - 4};
    LayoutContent();
    if (const auto shape = PainterFor(m_buttonStyle).shapeWindow) {
        (this->*shape)();
    }
    Refresh();
}

void XpBs::DrawRoundedBorders() {
    if (!m_surface.GetAmbient().userMode) {
        DrawXpFace(FaceMode::Normal, kOff);
    } else if (m_input.pressed == kOn) {
        DrawXpFace(FaceMode::Pressed, kOff);
    } else if (m_input.mouseOver == kOn) {
        DrawXpFace(FaceMode::Normal, kOn);
    } else {
        DrawXpFace(FaceMode::Normal, kOff);
    }
}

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
    if (fill == kFill) {
        gdi::FillRect(m_surface.Dc(), &rect, brush);
    } else {
        gdi::FrameRect(m_surface.Dc(), &rect, brush);
    }
    gdi::DeleteObject(brush);
}

// ---- Style 3 ---------------------------------------------------------------------------

void XpBs::DrawXpFace(FaceMode faceMode, std::uint8_t hot) {
    const std::int32_t w = m_pixelWidth;
    const std::int32_t h = m_pixelHeight;
    const auto& dc = m_surface.Dc();
    const std::uint32_t outline = ResolveColor(syscolor::k3DDarkShadow);
    const auto drawOutline = [&] {
        PaintRect(0, 0, w, h, outline, kFrame);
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
        PaintRect(1, 2, w - 1, h - 2, color, kFrame);
        edges(ResolveColor(color), {{2, h - 2, w - 2, h - 2, bottom},
                                    {2, 1, w - 2, 1, top},
                                    {1, 2, w - 1, 2, second},
                                    {2, 3, 2, h - 3, sides},
                                    {w - 3, 3, w - 3, h - 3, sides}});
    };

    PaintRect(0, 0, w, h, m_backColor, kFill);

    if (!Enabled()) {
        const std::uint32_t base = ShadeColor(ResolveColor(m_backColor), 48);
        PaintRect(0, 0, w, h, ShadeColor(base, -24), kFill);
        PaintRect(0, 0, w, h, ShadeColor(base, -84), kFrame);
        const std::uint32_t corner = ShadeColor(base, -72);
        for (const auto& [x, y] : {std::pair{1, 1}, {1, h - 2}, {w - 2, 1}, {w - 2, h - 2}}) {
            gdi::SetPixelV(dc, x, y, corner);
        }
        return;
    }

    if (faceMode == FaceMode::Normal) {
        const std::uint32_t base = ShadeColor(ResolveColor(m_backColor), 48);
        const float step = 25.0f / static_cast<float>(h);
        for (int i = 1; i <= h; ++i) {
            DrawLine(0, i, w, i, ShadeColor(base, GradientShade(step, i)));
        }
        drawOutline();
        const std::uint32_t focus = m_xpDefaultColors ? gdi::RGB(140, 170, 230) : m_xpColorPressed;
        const std::uint32_t hover = m_xpDefaultColors ? gdi::RGB(225, 153, 71) : m_xpColorHover;
        if (m_input.hasFocus == kOn) {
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
        if (hot == kOn) {
            ring(hover, -40, 90, 35, 20);
        }
        return;
    }

    if (faceMode == FaceMode::Pressed) {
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

gdi::SIZE XpBs::MeasureCaption(const gdi::RECT& content) {
    m_textParams = gdi::DRAWTEXTPARAMS{20, 1, 1, 1, 0};
    gdi::RECT rect = content;
    gdi::DrawTextExA(m_surface.Dc(), m_caption.c_str(), -1, &rect, kMeasureFlags, &m_textParams);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// A rectangle that a layout leaves unset keeps the value of the layout before it.
void XpBs::LayoutContent() {
    LayoutInput in;
    in.width = base::WholeNumber<std::int32_t>(m_surface.ScaleWidth());
    in.height = base::WholeNumber<std::int32_t>(m_surface.ScaleHeight());
    in.hasPicture = m_shownPicture != nullptr;
    in.hasCaption = !m_caption.empty();
    in.place = m_picturePosition;
    in.pictureWidth = m_pictureWidth;
    in.pictureHeight = m_pictureHeight;
    in.previousCaption = m_captionRect;
    in.previousPicture = m_pictureRect;
    // A picture alone needs no measure of the caption.
    if (!in.hasPicture || in.hasCaption) {
        in.caption = MeasureCaption(ContentRectOf(in.width, in.height));
    }
    const ContentLayout layout = LayOutContent(in);
    m_contentRect = layout.content;
    m_captionRect = layout.caption;
    m_pictureRect = layout.picture;
}

void XpBs::LayOutAndRefresh() {
    LayoutContent();
    Refresh();
}

void XpBs::DrawCaption() {
    if (m_caption.empty()) {
        return;
    }
    const auto& dc = m_surface.Dc();
    const std::uint32_t foreColor = ResolveColor(m_foreColor);
    gdi::SetTextColor(dc, foreColor);
    // The text function writes the length it drew into its parameters; drawing keeps the
    // control's own as the layout left them.
    gdi::DRAWTEXTPARAMS params = m_textParams;
    gdi::RECT rect = m_captionRect;
    if (m_input.pressed == kOn && PainterFor(m_buttonStyle).pressedShift) {
        rect = {rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
    }
    if (Enabled()) {
        gdi::DrawTextExA(dc, m_caption.c_str(), -1, &rect, kDrawFlags, &params);
        return;
    }
    gdi::RECT raised{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
    gdi::SetTextColor(dc, ResolveColor(syscolor::k3DHighlight));
    gdi::DrawTextExA(dc, m_caption.c_str(), -1, &raised, kDrawFlags, &params);
    gdi::SetTextColor(dc, ResolveColor(syscolor::kButtonShadow));
    gdi::DrawTextExA(dc, m_caption.c_str(), -1, &rect, kDrawFlags, &params);
    gdi::SetTextColor(dc, ResolveColor(m_surface.ForeColor()));
}

}  // namespace nomvex::controls
