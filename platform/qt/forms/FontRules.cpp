#include "platform/qt/forms/FontRules.h"

#include "platform/gdi/Font.h"

#include <QCoreApplication>

#include <fontconfig/fontconfig.h>

#include <cassert>
#include <cstdio>

namespace nomvex::qtui {

bool UseFontRules(const std::string& file, std::string& why) {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        why = "the file " + file + " cannot be read";
        return false;
    }
    std::fclose(f);
    // The raster layer reads the file whole before it takes any of it, so a file that fails
    // half way is refused there. It adds the rules to fontconfig's current configuration,
    // which the raster layer later matches with and which Qt's font database reads, so both
    // take them from this one reading.
    if (!gdi::AddFontRules(file)) {
        why = "the file " + file + " holds no valid fontconfig rules";
        return false;
    }
    assert(QCoreApplication::instance() == nullptr && "font rules come before the application");
    FcConfig* current = FcConfigGetCurrent();
    if (!current) {
        why = "fontconfig did not take the rules of " + file;
        return false;
    }
    // fontconfig makes its configuration anew from the user's files when it finds the font
    // folders changed, which would drop these rules while the program runs; fonts installed
    // meanwhile are found at the next start instead.
    FcConfigSetRescanInterval(current, 0);
    return true;
}

}  // namespace nomvex::qtui
