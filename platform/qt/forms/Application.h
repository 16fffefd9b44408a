#pragma once

namespace nomvex::qtui {

// What the program sets before it makes its QApplication: on a high-density screen Qt scales
// every window by a whole factor (1, 2, 3), so that the custom controls' images, scaled the
// same way, keep sharp pixels.
void PrepareHighDensity();

// What it sets once the QApplication exists: the system colours from the desktop's palette.
void ApplyDesktopLook();

}  // namespace nomvex::qtui
