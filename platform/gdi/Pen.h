#pragma once

#include "platform/gdi/Constants.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Types.h"

namespace nomvex::gdi {

// A cosmetic pen, one pixel wide: PS_SOLID draws in its colour, PS_NULL draws nothing.
class Pen final : public GdiObject {
public:
    Pen(int style, COLORREF color, bool stock = false)
        : GdiObject(ObjectKind::Pen, stock), m_style(style), m_color(color & 0x00FFFFFFu) {}

    int Style() const { return m_style; }
    COLORREF Color() const { return m_color; }
    bool Draws() const { return m_style != PS_NULL; }

private:
    int m_style;
    COLORREF m_color;
};

}  // namespace nomvex::gdi
