#pragma once

#include <string>

namespace nomvex::qtui {

// Adds the substitution rules of a fontconfig file to fontconfig's current configuration,
// the one configuration that looks faces up both for Qt (labels, lists and menus) and for the
// raster layer, which the custom controls draw with; the user's own configuration stays in
// force under them. Must run before the QApplication is made, since Qt reads its faces once.
// False, with why set, when the file is missing or is no valid fontconfig file; such a file
// changes neither configuration.
bool UseFontRules(const std::string& file, std::string& why);

}  // namespace nomvex::qtui
