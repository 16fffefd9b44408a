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
    const auto* name = reinterpret_cast<const FcChar8*>(file.c_str());
    // Read into an empty configuration first, so that a file that fails half way leaves no
    // rules behind in the ones that count.
    FcConfig* trial = FcConfigCreate();
    const bool valid = trial && FcConfigParseAndLoad(trial, name, FcTrue) == FcTrue;
    if (trial) {
        FcConfigDestroy(trial);
    }
    if (!valid) {
        why = "the file " + file + " holds no valid fontconfig rules";
        return false;
    }
    assert(QCoreApplication::instance() == nullptr && "font rules come before the application");
    FcConfig* current = FcConfigGetCurrent();  // made from the user's files on first use
    if (!current || FcConfigParseAndLoad(current, name, FcTrue) != FcTrue) {
        why = "fontconfig did not take the rules of " + file;
        return false;
    }
    // fontconfig makes its configuration anew from the user's files when it finds the font
    // folders changed, which would drop these rules while the program runs; fonts installed
    // meanwhile are found at the next start instead.
    FcConfigSetRescanInterval(current, 0);
    if (!gdi::AddFontRules(file)) {
        why = "the raster layer did not take the rules of " + file;
        return false;
    }
    return true;
}

}  // namespace nomvex::qtui
