#include "platform/qt/forms/FontRules.h"

#include "platform/gdi/Font.h"

#include <QCoreApplication>

#include <cassert>
#include <fstream>
#include <sstream>

namespace nomvex::qtui {

bool UseFontRules(const std::string& file, std::string& why) {
    // Read once, here: the raster layer takes the text and reads it whole before it takes
    // any of it, so a file that fails half way is refused there.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) {
        text << in.rdbuf();
    }
    if (!in || in.bad()) {
        why = "the file " + file + " cannot be read";
        return false;
    }
    // The rules go to fontconfig's current configuration, which the raster layer later
    // matches with and which Qt's font database reads, so both take them from this one
    // reading; that configuration is also kept from being made anew while the program runs.
    if (!gdi::AddFontRulesText(text.str())) {
        why = "the file " + file + " holds no valid fontconfig rules";
        return false;
    }
    assert(QCoreApplication::instance() == nullptr && "font rules come before the application");
    return true;
}

}  // namespace nomvex::qtui
