#pragma once

namespace nomvex::qtui {

// What the program sets before it makes its QApplication: on a high-density screen Qt scales
// every window by the screen's own factor, fractions too (1.25, 1.5), not rounded to a whole
// one; the custom controls draw at the device's pixels and the pictures have larger sizes.
void PrepareHighDensity();

// What it sets once the QApplication exists: the system colours from the desktop's palette.
void ApplyDesktopLook();

}  // namespace nomvex::qtui
