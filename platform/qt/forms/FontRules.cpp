#include "platform/qt/forms/FontRules.h"

#include "platform/gdi/Font.h"

#include <QCoreApplication>

#include <cassert>

namespace nomvex::qtui {

bool UseFontRules(const std::string& file, std::string& why) {
    // The rules go to fontconfig's current configuration, which the raster layer later
    // matches with and which Qt's font database reads, so both take them from this one
    // reading; that configuration is also kept from being made anew while the program runs.
    if (!gdi::AddFontRules(file, &why)) {
        return false;
    }
    assert(QCoreApplication::instance() == nullptr && "font rules come before the application");
    return true;
}

}  // namespace nomvex::qtui
