#pragma once

#include "platform/forms/description/Settings.h"

#include <QFont>

namespace nomvex::qtui {

// The Qt font for a described font. The size in points becomes a whole number of pixels at
// 96 dots per inch, as the windows' places are (8.25 points are 11 pixels), so that text
// keeps to the places the description gives it whatever the desktop's dots per inch; Qt
// scales both together on a high-density screen. The character set has no Qt counterpart
// and is not used: Qt picks the glyphs by the text's own characters.
QFont FontFromDescription(const forms::FontDescription& font);

}  // namespace nomvex::qtui
