#pragma once

#include "platform/forms/objects/SystemColors.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace nomvex::qtui {

// Sets one role of a widget's palette to a colour value, in every colour group, so that a
// disabled or inactive control keeps the colour its description gives it.
void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, std::uint32_t value);

// A colour value that names a system colour rather than giving RGB.
bool IsSystemColor(std::uint32_t value);

// text, or the nearest colour of its hue that reads at 4.5:1 on every colour from darkest to
// lightest (base/ReadableColor.h).
QColor ReadableOver(const QColor& text, const QColor& darkest, const QColor& lightest);
QColor ReadableOn(const QColor& text, const QColor& back);
// text made readable on the pixels of image inside area.
QColor ReadableOnPixels(const QColor& text, const QImage& image, const QRect& area);

// Sets a text role as SetPaletteColor does, except that a system colour value is drawn
// readable on back while enabled: the colour scheme, not the window, chose it. Disabled
// text keeps the scheme's own look, as WCAG exempts it.
void SetTextPaletteColor(QWidget& widget, QPalette::ColorRole role, std::uint32_t value,
                         const QColor& back);

// A standard control's BackColor and ForeColor: colour values as the program set them,
// shown through the palette roles the widget paints its background and its text with.
template <typename Widget>
class WithColors : public Widget {
public:
    struct Roles {
        std::vector<QPalette::ColorRole> back, fore;
        std::uint32_t backColor, foreColor;  // the values a new control starts with
    };

    WithColors(QWidget* parent, Roles roles) : Widget(parent), m_roles(std::move(roles)) {
        SetBackColor(m_roles.backColor);
        SetForeColor(m_roles.foreColor);
    }

    std::uint32_t BackColor() const { return m_roles.backColor; }
    void SetBackColor(std::uint32_t value) {
        m_roles.backColor = value;
        for (const auto role : m_roles.back) {
            SetPaletteColor(*this, role, value);
        }
        SetForeColor(m_roles.foreColor);  // what reads on the old face may not on the new
    }
    std::uint32_t ForeColor() const { return m_roles.foreColor; }
    void SetForeColor(std::uint32_t value) {
        m_roles.foreColor = value;
        const QColor back = this->palette().color(QPalette::Active, m_roles.back.front());
        for (const auto role : m_roles.fore) {
            SetTextPaletteColor(*this, role, value, back);
        }
    }

    // Labels and frames: the window's face and text colours.
    static Roles Face() {
        return {{QPalette::Window},
                {QPalette::WindowText},
                forms::syscolor::kButtonFace,
                forms::syscolor::kButtonText};
    }
    // Boxes and lists: white, with the window text colour.
    static Roles Field() {
        return {{QPalette::Base},
                {QPalette::Text},
                forms::syscolor::kWindow,
                forms::syscolor::kWindowText};
    }

private:
    Roles m_roles;
};

}  // namespace nomvex::qtui
