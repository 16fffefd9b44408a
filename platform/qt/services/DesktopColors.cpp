/*
 * Carries a Qt palette over into the system color table that the raster layer uses. The colors
 * come from the palette's active group, except gray text, which is the disabled group's text
 * color. A later palette change has no effect until this is called again.
 */
#include "platform/qt/services/DesktopColors.h"

#include "platform/gdi/SysColors.h"

namespace nomvex::qtui {

void ApplyDesktopColors(const QPalette& palette) {
    // Starts from the defaults and not from the table in use, so entries not set below return to
    // their default values on each call.
    auto table = gdi::DefaultSysColorTable();
    const auto set = [&](int index, const QColor& color) {
        // Only red, green and blue are kept; a palette color's alpha is dropped.
        table[static_cast<std::size_t>(index)] = gdi::RGB(color.red(), color.green(), color.blue());
    };
    set(gdi::COLOR_WINDOW, palette.color(QPalette::Active, QPalette::Base));
    set(gdi::COLOR_WINDOWTEXT, palette.color(QPalette::Active, QPalette::Text));
    set(gdi::COLOR_HIGHLIGHT, palette.color(QPalette::Active, QPalette::Highlight));
    set(gdi::COLOR_HIGHLIGHTTEXT, palette.color(QPalette::Active, QPalette::HighlightedText));
    set(gdi::COLOR_BTNFACE, palette.color(QPalette::Active, QPalette::Button));
    set(gdi::COLOR_BTNSHADOW, palette.color(QPalette::Active, QPalette::Dark));
    set(gdi::COLOR_GRAYTEXT, palette.color(QPalette::Disabled, QPalette::Text));
    set(gdi::COLOR_BTNTEXT, palette.color(QPalette::Active, QPalette::ButtonText));
    set(gdi::COLOR_3DHIGHLIGHT, palette.color(QPalette::Active, QPalette::Light));
    set(gdi::COLOR_3DDKSHADOW, palette.color(QPalette::Active, QPalette::Shadow));
    set(gdi::COLOR_3DLIGHT, palette.color(QPalette::Active, QPalette::Midlight));
    set(gdi::COLOR_INFOTEXT, palette.color(QPalette::Active, QPalette::ToolTipText));
    set(gdi::COLOR_INFOBK, palette.color(QPalette::Active, QPalette::ToolTipBase));
    set(gdi::COLOR_MENU, palette.color(QPalette::Active, QPalette::Window));
    set(gdi::COLOR_MENUTEXT, palette.color(QPalette::Active, QPalette::WindowText));
    // Handed over in one call, once all entries are set.
    gdi::ReplaceSysColorTable(table);
}

}  // namespace nomvex::qtui
