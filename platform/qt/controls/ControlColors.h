#pragma once

#include "platform/forms/objects/SystemColors.h"

#include <QPalette>
#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace nomvex::qtui {

// Sets one role of a widget's palette to a colour value, in every colour group, so that a
// disabled or inactive control keeps the colour its description gives it.
void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, std::uint32_t value);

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
    }
    std::uint32_t ForeColor() const { return m_roles.foreColor; }
    void SetForeColor(std::uint32_t value) {
        m_roles.foreColor = value;
        for (const auto role : m_roles.fore) {
            SetPaletteColor(*this, role, value);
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
