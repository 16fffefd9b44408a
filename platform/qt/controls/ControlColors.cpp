#include "platform/qt/controls/ControlColors.h"

#include "platform/qt/forms/ColorFromValue.h"

namespace nomvex::qtui {

void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, std::uint32_t value) {
    QPalette palette = widget.palette();
    const QColor color = ColorFromValue(value);
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    if (role != QPalette::WindowText && role != QPalette::Text) {
        palette.setColor(QPalette::Disabled, role, color);  // disabled text stays grey
    }
    widget.setPalette(palette);
}

}  // namespace nomvex::qtui
