#pragma once

#include <QPalette>

namespace nomvex::qtui {

// Fills the system colours from the desktop's palette, so that system colour values follow
// the user's colour scheme; the colours the palette has no role for keep the fixed table's.
//
//   system colour             palette role (active group unless said)
//   5  window                 Base
//   8  window text            Text
//   13 highlight              Highlight
//   14 highlighted text       HighlightedText
//   15 button face            Button
//   16 button shadow          Dark
//   17 grey text              Text, disabled group
//   18 button text            ButtonText
//   20 3D highlight           Light
//   21 3D dark shadow         Shadow
//   22 3D light               Midlight
//   23 tooltip text           ToolTipText
//   24 tooltip background     ToolTipBase
//   4  menu, 7 menu text      Window, WindowText
void ApplyDesktopColors(const QPalette& palette);

}  // namespace nomvex::qtui
