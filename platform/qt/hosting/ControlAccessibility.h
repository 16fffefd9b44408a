#pragma once

namespace nomvex::qtui {

// Makes hosted custom controls known to the desktop's accessibility tools: each says what
// it is (a push button, a progress bar), its name and its states, and a push button can be
// pressed. Installed once, before the first window is shown.
void InstallControlAccessibility();

}  // namespace nomvex::qtui
