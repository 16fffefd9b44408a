#include "ColorFromValue.h"

#include <array>

namespace nomvex::qtui {

namespace {

struct Rgb {
    int r, g, b;
};

// The system colours by index, as the classic style of Windows 2000 and XP sets them.
constexpr std::array<Rgb, 31> kWindowsStandard = {{
    {212, 208, 200},  // 0 scroll bar
    {58, 110, 165},   // 1 desktop
    {10, 36, 106},    // 2 active caption
    {128, 128, 128},  // 3 inactive caption
    {212, 208, 200},  // 4 menu
    {255, 255, 255},  // 5 window
    {0, 0, 0},        // 6 window frame
    {0, 0, 0},        // 7 menu text
    {0, 0, 0},        // 8 window text
    {255, 255, 255},  // 9 caption text
    {212, 208, 200},  // 10 active border
    {212, 208, 200},  // 11 inactive border
    {128, 128, 128},  // 12 application workspace
    {10, 36, 106},    // 13 highlight
    {255, 255, 255},  // 14 highlighted text
    {212, 208, 200},  // 15 button face
    {128, 128, 128},  // 16 button shadow
    {128, 128, 128},  // 17 grey text
    {0, 0, 0},        // 18 button text
    {212, 208, 200},  // 19 inactive caption text
    {255, 255, 255},  // 20 3D highlight
    {64, 64, 64},     // 21 3D dark shadow
    {212, 208, 200},  // 22 3D light
    {0, 0, 0},        // 23 tooltip text
    {255, 255, 225},  // 24 tooltip background
    {180, 180, 180},  // 25 (unused by Windows)
    {0, 0, 128},      // 26 hot-tracked item
    {166, 202, 240},  // 27 gradient of the active caption
    {192, 192, 192},  // 28 gradient of the inactive caption
    {10, 36, 106},    // 29 highlighted menu item
    {212, 208, 200},  // 30 menu bar
}};

}  // namespace

QColor ColorFromValue(std::uint32_t value) {
    if ((value & 0xFF000000u) == 0) {
        return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                      static_cast<int>((value >> 16) & 0xFF));
    }
    const std::uint32_t index = value & 0x00FFFFFFu;
    if (index >= kWindowsStandard.size()) {
        return QColor(0, 0, 0);
    }
    const Rgb& c = kWindowsStandard[index];
    return QColor(c.r, c.g, c.b);
}

}  // namespace nomvex::qtui
