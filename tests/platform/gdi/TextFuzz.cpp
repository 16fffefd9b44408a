// DrawTextExA on arbitrary captions, flags, margins and rectangles: no crash, no undefined
// behaviour, nothing drawn when measuring, nothing drawn outside the rectangle when clipping.

#include "platform/gdi/Gdi.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

using namespace nomvex::gdi;

namespace {

constexpr int kW = 81;
constexpr int kH = 25;
// A stored pixel value and not a COLORREF: it is passed to Fill and compared with Value, with no
// colour conversion between.
constexpr std::uint32_t kBackground = 0x00D4D0C8;

}  // namespace

// Bytes 0 to 2 give the flags, 3 and 4 the top left corner, 5 and 6 the size, 7 the margins and
// the tab length, and the rest is the text. Each input is measured first and then drawn with the
// same settings.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Kept between runs, so that the font is not created for each input. The pixels are reset by
    // Fill in each run.
    static HBITMAP bitmap = CreateBitmap(kW, kH, 1, 32, nullptr);
    static HDC dc = [] {
        HDC surface = CreateSurfaceDC(bitmap);
        FontAttributes font;
        font.faceName = "Tahoma";
        SelectObject(surface, CreateFontFromAttributes(font));
        return surface;
    }();
    if (size < 8) {
        return 0;
    }
    // The flags to be tried. DT_CALCRECT is missing on purpose, since it is added for the
    // measuring call alone.
    const UINT kFlags = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK |
                        DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP | DT_EXTERNALLEADING |
                        DT_NOPREFIX | DT_HIDEPREFIX | DT_PREFIXONLY;
    UINT format = (static_cast<UINT>(data[0]) | (static_cast<UINT>(data[1]) << 8) |
                   (static_cast<UINT>(data[2]) << 16)) &
                  kFlags;
    // The corner lies between -128 and 127, the width between 0 and 255 and the height between 0
    // and 63, so the rectangle may be empty or lie partly or wholly outside the bitmap.
    RECT rect{static_cast<std::int8_t>(data[3]), static_cast<std::int8_t>(data[4]), 0, 0};
    rect.right = rect.left + data[5];
    rect.bottom = rect.top + (data[6] & 0x3F);
    DRAWTEXTPARAMS params;
    // One byte supplies three values: a left margin of -8 to 7, a right margin of -4 to 11 and a
    // tab length of 0 to 7. For 0x9C they are -7, 8 and 4.
    params.iLeftMargin = static_cast<std::int8_t>(data[7]) >> 4;
    params.iRightMargin = (data[7] & 0x0F) - 4;
    params.iTabLength = data[7] & 0x07;
    SetBkMode(dc, (data[0] & 0x80) ? OPAQUE : TRANSPARENT);
    // The length is passed along with the text, so zero bytes within it are part of the test.
    const std::string text(reinterpret_cast<const char*>(data + 8), size - 8);

    bitmap->Fill(kBackground);
    // DT_CALCRECT writes its result into the rectangle, so each call gets a copy and rect stays as
    // the reference for the clipping check.
    RECT measured = rect;
    DrawTextExA(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT,
                &params);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (bitmap->Value(x, y) != kBackground) {
                __builtin_trap();  // measuring drew something
            }
        }
    }
    // Measuring has to go through the whole text, even where the rectangle is too low for all its
    // lines.
    if (params.uiLengthDrawn != text.size()) {
        __builtin_trap();
    }

    RECT drawn = rect;
    const int height =
        DrawTextExA(dc, text.c_str(), static_cast<int>(text.size()), &drawn, format, &params);
    // With DT_SINGLELINE the vertical alignment enters the returned height (TextTest expects 4 + h
    // for DT_VCENTER), so a negative value is accepted there only.
    if (height < 0 && (format & DT_SINGLELINE) == 0) {
        __builtin_trap();
    }
    if ((format & DT_NOCLIP) == 0) {
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // For an empty rectangle this is false everywhere, so nothing at all may be drawn,
                // not even the background in opaque mode.
                const bool inside =
                    x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                if (!inside && bitmap->Value(x, y) != kBackground) {
                    __builtin_trap();  // drew outside the rectangle
                }
            }
        }
    }
    return 0;
}
