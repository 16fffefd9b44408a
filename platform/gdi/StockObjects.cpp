/*
 * Hands out shared drawing objects by index, creating each one the first time it is asked for.
 * Each case of the switch owns a static handle, so later calls with the same index return the same
 * object, and objects nobody asks for are not made. Fonts go through MakeFont, which fills in a
 * logical font; the one bitmap has its own accessor because it is not reached by index.
 */
#include "platform/gdi/StockObjects.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Constants.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"

#include <cstring>

namespace nomvex::gdi {

namespace {

// The fields not set here keep the defaults of LOGFONTA, such as no italics and DEFAULT_CHARSET.
HGDIOBJ MakeFont(const char* face, std::int32_t height, std::int32_t weight) {
    LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    // Copies at most 31 characters, so the last byte of the zeroed array stays zero and a longer
    // name is cut but still terminated.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return HFONT(std::make_shared<Font>(lf, true));
}

}  // namespace

HGDIOBJ GetStockObject(int index) {
    // Made on first use; the function-local statics live until the process ends.
    switch (index) {
        // The braces give each case its own scope, which lets every one declare a static named o.
        // The language guarantees that such a static is initialised once, even when threads race
        // to the first call.
        case WHITE_BRUSH: {
            static const HGDIOBJ o(
                HBRUSH(std::make_shared<Brush>(BrushPattern::Solid(RGB(255, 255, 255)), true)));
            return o;
        }
        case LTGRAY_BRUSH: {
            static const HGDIOBJ o(
                HBRUSH(std::make_shared<Brush>(BrushPattern::Solid(RGB(192, 192, 192)), true)));
            return o;
        }
        case GRAY_BRUSH: {
            static const HGDIOBJ o(
                HBRUSH(std::make_shared<Brush>(BrushPattern::Solid(RGB(128, 128, 128)), true)));
            return o;
        }
        case DKGRAY_BRUSH: {
            static const HGDIOBJ o(
                HBRUSH(std::make_shared<Brush>(BrushPattern::Solid(RGB(64, 64, 64)), true)));
            return o;
        }
        case BLACK_BRUSH: {
            static const HGDIOBJ o(
                HBRUSH(std::make_shared<Brush>(BrushPattern::Solid(RGB(0, 0, 0)), true)));
            return o;
        }
        case NULL_BRUSH: {
            static const HGDIOBJ o(HBRUSH(std::make_shared<Brush>(BrushPattern::Hollow(), true)));
            return o;
        }
        case WHITE_PEN: {
            static const HGDIOBJ o(HPEN(std::make_shared<Pen>(PS_SOLID, RGB(255, 255, 255), true)));
            return o;
        }
        case BLACK_PEN: {
            static const HGDIOBJ o(HPEN(std::make_shared<Pen>(PS_SOLID, RGB(0, 0, 0), true)));
            return o;
        }
        case NULL_PEN: {
            static const HGDIOBJ o(HPEN(std::make_shared<Pen>(PS_NULL, RGB(0, 0, 0), true)));
            return o;
        }
        case SYSTEM_FONT: {
            // Windows' System font: a bold face with a 16-pixel cell.
            static const HGDIOBJ o = MakeFont("System", 16, FW_BOLD);
            return o;
        }
        case DEFAULT_GUI_FONT: {
            // The negative height asks for an 11-pixel character height, unlike the positive 16 of
            // the System font, which is a cell height.
            static const HGDIOBJ o = MakeFont("MS Shell Dlg", -11, FW_NORMAL);
            return o;
        }
        default:
            return nullptr;
    }
}

// Returns a reference to the static handle itself, so it stays valid until the statics are
// destroyed at exit.
const HBITMAP& StockBitmap() {
    static const HBITMAP bitmap(std::make_shared<Bitmap>(1, 1, PixelFormat::Monochrome, true));
    return bitmap;
}

}  // namespace nomvex::gdi
