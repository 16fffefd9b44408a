#include "platform/gdi/Gdi.h"

#include "Pictures.h"

#include <gtest/gtest.h>

namespace nomvex::gdi {
namespace {

using test::BitmapFromPicture;
using test::Legend;
using test::LooksLike;
using test::MakeCanvas;

constexpr COLORREF kFace = RGB(212, 208, 200);

// White, light grey, black / black, white, grey: the set pixels are the four not white.
const Legend kImage = {{'w', RGB(255, 255, 255)},
                       {'l', RGB(192, 192, 192)},
                       {'k', RGB(0, 0, 0)},
                       {'g', RGB(128, 128, 128)}};
const char* const kPicture = "wlk\nkwg";

TEST(DrawState, NormalDrawsTheBitmapAsItIs) {
    HBITMAP image = BitmapFromPicture(kPicture, kImage);
    auto canvas = MakeCanvas(5, 4, kFace);
    Legend legend = kImage;
    legend.push_back({'f', kFace});
    EXPECT_TRUE(DrawStateA(canvas.dc, nullptr, nullptr, image, 0, 1, 1, 0, 0, DST_BITMAP));
    EXPECT_TRUE(LooksLike(*canvas.bitmap, legend, R"(
        fffff
        fwlkf
        fkwgf
        fffff)"));

    // A smaller size crops; a monochrome bitmap takes the context's colours.
    auto mono = MakeCanvas(3, 1, kFace);
    SetTextColor(mono.dc, RGB(0, 0, 255));
    SetBkColor(mono.dc, RGB(0, 255, 0));
    HBITMAP bits = BitmapFromPicture("101", {}, PixelFormat::Monochrome);
    DrawStateA(mono.dc, nullptr, nullptr, bits, 0, 0, 0, 2, 0, DST_BITMAP);
    EXPECT_TRUE(LooksLike(*mono.bitmap,
                          {{'b', RGB(0, 255, 0)}, {'t', RGB(0, 0, 255)}, {'f', kFace}}, "btf"));

    // A bitmap still selected in a context is refused.
    HDC holder = CreateCompatibleDC(nullptr);
    SelectObject(holder, image);
    EXPECT_FALSE(DrawStateA(canvas.dc, nullptr, nullptr, image, 0, 0, 0, 0, 0, DST_BITMAP));
}

TEST(DrawState, DisabledEmbossesTheSetPixelsInHighlightAndShadow) {
    // The highlight copy one pixel right and down first, the shadow copy in place over it;
    // the highlight may reach one pixel past the image's size.
    HBITMAP image = BitmapFromPicture(kPicture, kImage);
    auto canvas = MakeCanvas(6, 5, kFace);
    EXPECT_TRUE(
        DrawStateA(canvas.dc, nullptr, nullptr, image, 0, 1, 1, 0, 0, DSS_DISABLED | DST_BITMAP));
    const Legend legend = {{'f', kFace}, {'h', RGB(255, 255, 255)}, {'s', RGB(128, 128, 128)}};
    EXPECT_TRUE(LooksLike(*canvas.bitmap, legend, R"(
        ffffff
        ffssff
        fsfshf
        ffhfhf
        ffffff)"));

    // The colours are the system's at the time of drawing.
    SysColorTable table = DefaultSysColorTable();
    table[COLOR_3DSHADOW] = RGB(1, 2, 3);
    ReplaceSysColorTable(table);
    auto other = MakeCanvas(1, 1, kFace);
    DrawStateA(other.dc, nullptr, nullptr, BitmapFromPicture("k", kImage), 0, 0, 0, 0, 0,
               DSS_DISABLED | DST_BITMAP);
    ReplaceSysColorTable(DefaultSysColorTable());
    EXPECT_EQ(other.bitmap->ColorAt(0, 0), RGB(1, 2, 3));
}

TEST(DrawState, MonoPaintsTheSetPixelsWithTheBrush) {
    HBITMAP image = BitmapFromPicture(kPicture, kImage);
    auto canvas = MakeCanvas(4, 3, kFace);
    HBRUSH shadow = CreateSolidBrush(RGB(146, 146, 146));
    EXPECT_TRUE(
        DrawStateA(canvas.dc, shadow, nullptr, image, 0, 1, 1, 0, 0, DSS_MONO | DST_BITMAP));
    const Legend legend = {{'f', kFace}, {'m', RGB(146, 146, 146)}};
    EXPECT_TRUE(LooksLike(*canvas.bitmap, legend, R"(
        ffff
        ffmm
        fmfm)"));
}

TEST(DrawState, IconsDrawThroughTheirMask) {
    // Mask 0 covers, 1 leaves the destination; the image is black where the mask is 1.
    ICONINFO info;
    info.hbmMask = BitmapFromPicture("01\n01", {}, PixelFormat::Monochrome);
    info.hbmColor = BitmapFromPicture(
        "rk\nwk", {{'r', RGB(255, 0, 0)}, {'k', RGB(0, 0, 0)}, {'w', RGB(255, 255, 255)}});
    HICON icon = CreateIconIndirect(&info);
    ASSERT_TRUE(icon);
    const Legend legend = {{'f', kFace},
                           {'r', RGB(255, 0, 0)},
                           {'w', RGB(255, 255, 255)},
                           {'m', RGB(146, 146, 146)},
                           {'k', RGB(0, 0, 0)}};

    auto normal = MakeCanvas(2, 2, kFace);
    SetTextColor(normal.dc, RGB(0, 0, 255));  // the mask ignores the context's colours
    EXPECT_TRUE(DrawStateA(normal.dc, nullptr, nullptr, icon, 0, 0, 0, 0, 0, DST_ICON));
    EXPECT_TRUE(LooksLike(*normal.bitmap, legend, "rf\nwf"));

    // Drawn on white, only the red pixel is not white: it alone is set.
    auto mono = MakeCanvas(2, 2, RGB(0, 0, 0));
    DrawStateA(mono.dc, CreateSolidBrush(RGB(146, 146, 146)), nullptr, icon, 0, 0, 0, 0, 0,
               DSS_MONO | DST_ICON);
    EXPECT_TRUE(LooksLike(*mono.bitmap, legend, "mk\nkk"));

    // Scaled to twice its size, as the surface draws an icon picture.
    auto scaled = MakeCanvas(4, 4, kFace);
    EXPECT_TRUE(DrawIconEx(scaled.dc, 0, 0, icon, 4, 4, 0, nullptr, DI_NORMAL));
    EXPECT_TRUE(LooksLike(*scaled.bitmap, legend, R"(
        rrff
        rrff
        wwff
        wwff)"));

    info.hbmMask = BitmapFromPicture("010", {}, PixelFormat::Monochrome);
    EXPECT_EQ(CreateIconIndirect(&info), nullptr);  // sizes differ
}

}  // namespace
}  // namespace nomvex::gdi
