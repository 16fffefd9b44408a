#pragma once

namespace nomvex::qtui {

// Makes the windows and their hosted custom controls known to the desktop's accessibility
// tools (a screen reader reading the AT-SPI tree): a window is a frame or a dialog named by
// its caption, a hosted control what it says of itself. Installed once, before the first
// window is shown: Qt keeps what it was told of an object for the object's life.
void InstallAccessibility();

}  // namespace nomvex::qtui
