/*
 * Checks block copies between memory bitmaps by comparing pixels with small character pictures,
 * where a legend maps characters to colours and monochrome pixels are written as 1 and 0. The
 * BitBlt tests cover raster operations, conversion between monochrome and colour, source pixels
 * that do not exist, and overlapping copies, then combine several steps into a masked copy. The
 * StretchBlt tests cover which source pixels survive enlarging, shrinking and mirroring. Much
 * depends on context state set before the call: the source's background colour, the destination's
 * text and background colours, its brush and its stretch mode.
 */
#include "platform/gdi/Gdi.h"

#include "Pictures.h"

#include <gtest/gtest.h>

namespace nomvex::gdi {
namespace {

using test::BitmapFromPicture;
using test::Legend;
using test::LooksLike;
using test::MakeCanvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A memory context holding the bitmap.
HDC Holding(const HBITMAP& bitmap) {
    // A new memory context holds a 1x1 monochrome bitmap, so the selection is what gives it a
    // usable size and format. A bitmap fits into one context at a time, so do not pass the same
    // one here twice while the first context lives.
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    return dc;
}

TEST(BitBlt, RasterOperationsWorkBitByBitOnTheDeviceValues) {
    const COLORREF s = RGB(0x12, 0x34, 0x56);
    const COLORREF d = RGB(0xF0, 0x0F, 0x33);
    struct Case {
        DWORD rop;
        COLORREF expected;
    };
    // A COLORREF holds red in its low byte, so s is 0x563412 and d is 0x330FF0. SRCINVERT then
    // gives 0x653BE2 and SRCAND gives 0x120410. Where a complement is taken, the mask clears the
    // top byte, which is no part of the colour.
    const Case cases[] = {
        {SRCCOPY, s},
        {NOTSRCCOPY, ~s & 0xFFFFFF},
        {SRCAND, s & d},
        {SRCINVERT, s ^ d},
        {SRCPAINT, s | d},
        {SRCERASE, s & ~d & 0xFFFFFF},
        {DSTINVERT, ~d & 0xFFFFFF},
        {BLACKNESS, kBlack},
        {WHITENESS, kWhite},
        {0x00990066, ~(s ^ d) & 0xFFFFFF},  // DSxn, an unnamed code
    };
    auto source = MakeCanvas(1, 1, s);
    for (const auto& c : cases) {
        // A fresh destination for each case, since the copy overwrites d, which several operations
        // read.
        auto dest = MakeCanvas(1, 1, d);
        EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 1, 1, source.dc, 0, 0, c.rop));
        EXPECT_EQ(dest.bitmap->ColorAt(0, 0), c.expected) << std::hex << c.rop;
    }
    // The pattern operations read the destination's brush.
    auto dest = MakeCanvas(1, 1, d);
    SelectObject(dest.dc, CreateSolidBrush(s));
    // PATINVERT combines brush and destination alone, so a null source is accepted here, while
    // SRCCOPY below fails without one.
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 1, 1, nullptr, 0, 0, PATINVERT));
    EXPECT_EQ(dest.bitmap->ColorAt(0, 0), s ^ d);
    EXPECT_FALSE(BitBlt(dest.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));  // needs a source
}

TEST(BitBlt, ColourToMonochromeMakesTheSourceBackgroundColourWhite) {
    const Legend legend = {{'r', RGB(255, 0, 0)}, {'w', kWhite}, {'g', RGB(0, 255, 0)}};
    HDC source = Holding(BitmapFromPicture("rwgr", legend));
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    HDC dest = Holding(mono);
    // The destination's colours play no part.
    SetBkColor(dest, RGB(255, 0, 0));
    SetTextColor(dest, RGB(0, 255, 0));

    BitBlt(dest, 0, 0, 4, 1, source, 0, 0, SRCCOPY);
    EXPECT_TRUE(LooksLike(*mono, {}, "0100"));  // the default background, white
    // With red as the source background, pixels 0 and 3 of "rwgr" match and become 1, and white
    // now becomes 0.
    SetBkColor(source, RGB(255, 0, 0));
    BitBlt(dest, 0, 0, 4, 1, source, 0, 0, SRCCOPY);
    EXPECT_TRUE(LooksLike(*mono, {}, "1001"));
    SetBkColor(source, RGB(254, 0, 0));  // exact colours only
    BitBlt(dest, 0, 0, 4, 1, source, 0, 0, SRCCOPY);
    EXPECT_TRUE(LooksLike(*mono, {}, "0000"));
}

TEST(BitBlt, MonochromeToColourUsesTheDestinationsTextAndBackgroundColours) {
    HDC source = Holding(BitmapFromPicture("1001", {}, PixelFormat::Monochrome));
    SetBkColor(source, RGB(9, 9, 9));  // the source's colours play no part
    SetTextColor(source, RGB(8, 8, 8));
    auto dest = MakeCanvas(4, 1);
    SetBkColor(dest.dc, RGB(1, 2, 3));
    SetTextColor(dest.dc, RGB(4, 5, 6));
    // A 1 bit takes the destination's background colour and a 0 bit its text colour, so "1001"
    // becomes "bttb".
    BitBlt(dest.dc, 0, 0, 4, 1, source, 0, 0, SRCCOPY);
    EXPECT_TRUE(LooksLike(*dest.bitmap, {{'b', RGB(1, 2, 3)}, {'t', RGB(4, 5, 6)}}, "bttb"));
}

TEST(BitBlt, SameFormatsCopyWithoutConversion) {
    const Legend legend = {{'r', RGB(255, 0, 0)}, {'w', kWhite}, {'k', kBlack}};
    HDC colour = Holding(BitmapFromPicture("rwk", legend));
    // Red would select the 1 bits in a copy to monochrome. Between two colour bitmaps it must have
    // no effect.
    SetBkColor(colour, RGB(255, 0, 0));
    auto dest = MakeCanvas(3, 1, RGB(5, 5, 5));
    SetBkColor(dest.dc, RGB(0, 0, 255));
    SetTextColor(dest.dc, RGB(0, 255, 0));
    BitBlt(dest.dc, 0, 0, 3, 1, colour, 0, 0, SRCCOPY);
    EXPECT_TRUE(LooksLike(*dest.bitmap, legend, "rwk"));

    HDC mono = Holding(BitmapFromPicture("10", {}, PixelFormat::Monochrome));
    HBITMAP monoDest = CreateBitmap(2, 1, 1, 1, nullptr);
    // Between two monochrome bitmaps the bits are inverted directly, 10 to 01, without passing
    // through any text or background colour.
    BitBlt(Holding(monoDest), 0, 0, 2, 1, mono, 0, 0, NOTSRCCOPY);
    EXPECT_TRUE(LooksLike(*monoDest, {}, "01"));
}

TEST(BitBlt, LeavesPixelsWithoutASourcePixelAlone) {
    // The container-background copy reads from any offset of a picture that may be smaller.
    const Legend legend = {{'.', kWhite},
                           {'a', RGB(10, 0, 0)},
                           {'b', RGB(20, 0, 0)},
                           {'c', RGB(30, 0, 0)},
                           {'d', RGB(40, 0, 0)}};
    HDC source = Holding(BitmapFromPicture("ab\ncd", legend));
    auto dest = MakeCanvas(4, 4);
    // Destination (x, y) reads source (x - 1, y - 1). That exists for x and y of 1 and 2; the
    // other pixels keep the white of the canvas.
    BitBlt(dest.dc, 0, 0, 4, 4, source, -1, -1, SRCCOPY);
    EXPECT_TRUE(LooksLike(*dest.bitmap, legend, R"(
        ....
        .ab.
        .cd.
        ....)"));
}

TEST(BitBlt, OverlappingCopyWithinOneBitmapReadsTheOldPixels) {
    const Legend legend = {
        {'a', RGB(10, 0, 0)}, {'b', RGB(20, 0, 0)}, {'c', RGB(30, 0, 0)}, {'d', RGB(40, 0, 0)}};
    HBITMAP bitmap = BitmapFromPicture("abcd", legend);
    HDC dc = Holding(bitmap);
    // Copying pixel by pixel from the left would reread what was just written and spread a over
    // the whole row, giving "aaaa". The source has to be read as it was before the copy.
    BitBlt(dc, 1, 0, 3, 1, dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(LooksLike(*bitmap, legend, "aabc"));
}

TEST(BitBlt, MaskedCopyStepByStep) {
    // The button's transparent copy: pixels of the mask colour t stay out.
    const COLORREF t = RGB(255, 0, 255);
    const Legend legend = {{'t', t},
                           {'A', RGB(200, 10, 10)},
                           {'K', kBlack},
                           {'x', RGB(1, 100, 200)},
                           {'y', RGB(50, 60, 70)},
                           {'z', RGB(90, 80, 7)}};
    HDC source = Holding(BitmapFromPicture("tAt\nKtA", legend));
    HBITMAP destination = BitmapFromPicture("xyz\nzyx", legend);
    HDC dest = Holding(destination);

    HBITMAP maskBitmap = CreateBitmap(3, 2, 1, 1, nullptr);
    HBITMAP inverseBitmap = CreateBitmap(3, 2, 1, 1, nullptr);
    HDC mask = Holding(maskBitmap);
    HDC inverse = Holding(inverseBitmap);
    HBITMAP backBitmap = CreateCompatibleBitmap(dest, 3, 2);
    HBITMAP foreBitmap = CreateCompatibleBitmap(dest, 3, 2);
    HDC back = Holding(backBitmap);
    HDC fore = Holding(foreBitmap);

    // Making t the source background turns the conversion to monochrome into a colour test: 1
    // where the source is t, 0 elsewhere. The old colour is put back once the mask is made.
    const COLORREF oldBk = SetBkColor(source, t);
    BitBlt(mask, 0, 0, 3, 2, source, 0, 0, SRCCOPY);
    SetBkColor(source, oldBk);
    EXPECT_TRUE(LooksLike(*maskBitmap, {}, "101\n010"));

    // The inverse has 1 where the image is opaque, and will blank the transparent pixels of the
    // foreground copy.
    BitBlt(inverse, 0, 0, 3, 2, mask, 0, 0, NOTSRCCOPY);
    EXPECT_TRUE(LooksLike(*inverseBitmap, {}, "010\n101"));

    BitBlt(back, 0, 0, 3, 2, dest, 0, 0, SRCCOPY);
    // The mask widens to back's default colours, 1 to white and 0 to black. AND with white keeps
    // the background and AND with black clears it, so changing back's colours before this step
    // would tint the result.
    BitBlt(back, 0, 0, 3, 2, mask, 0, 0, SRCAND);
    EXPECT_TRUE(LooksLike(*backBitmap, legend, "xKz\nKyK"));  // background where transparent

    BitBlt(fore, 0, 0, 3, 2, source, 0, 0, SRCCOPY);
    BitBlt(fore, 0, 0, 3, 2, inverse, 0, 0, SRCAND);
    EXPECT_TRUE(LooksLike(*foreBitmap, legend, "KAK\nKKA"));  // image where opaque

    // At every pixel at least one of the two layers is black, which is zero, so XOR just joins
    // them. An opaque black image pixel also works: both layers are black there and the result
    // stays black, as at (0, 1).
    BitBlt(back, 0, 0, 3, 2, fore, 0, 0, SRCINVERT);
    // The result is assembled in back and reaches the destination in one copy, so no half-finished
    // step is drawn there.
    BitBlt(dest, 0, 0, 3, 2, back, 0, 0, SRCCOPY);
    EXPECT_TRUE(LooksLike(*destination, legend, "xAz\nKyA"));
}

TEST(StretchBlt, EnlargingRepeatsSourcePixelsInEveryMode) {
    // Destination index i takes source floor(i * 3 / 5): 0 0 1 1 2.
    const Legend legend = {{'a', RGB(10, 0, 0)}, {'b', RGB(20, 0, 0)}, {'c', RGB(30, 0, 0)},
                           {'d', RGB(40, 0, 0)}, {'e', RGB(50, 0, 0)}, {'f', RGB(60, 0, 0)},
                           {'g', RGB(70, 0, 0)}, {'h', RGB(80, 0, 0)}, {'i', RGB(90, 0, 0)}};
    HDC source = Holding(BitmapFromPicture("abc\ndef\nghi", legend));
    // Enlarging leaves no group of source pixels to combine, so AND and deletion must give the
    // same picture.
    for (const int mode : {BLACKONWHITE, COLORONCOLOR}) {
        auto dest = MakeCanvas(5, 5);
        SetStretchBltMode(dest.dc, mode);
        StretchBlt(dest.dc, 0, 0, 5, 5, source, 0, 0, 3, 3, SRCCOPY);
        EXPECT_TRUE(LooksLike(*dest.bitmap, legend, R"(
            aabbc
            aabbc
            ddeef
            ddeef
            gghhi)"))
            << "mode " << mode;
    }
}

TEST(StretchBlt, ShrinkingAndsEachGroupByDefaultAndKeepsItsFirstPixelInColorOnColor) {
    // Source columns (and rows) j go to floor(j * 3 / 5): groups {0, 1}, {2, 3}, {4}.
    const Legend legend = {{'.', kWhite},
                           {'#', kBlack},
                           {'y', RGB(255, 255, 0)},
                           {'g', RGB(0, 255, 0)},
                           {'r', RGB(255, 0, 0)}};
    HDC source = Holding(BitmapFromPicture(R"(
        y.y.y
        .#.g.
        ..g..
        .....
        r...r)",
                                           legend));
    auto andScans = MakeCanvas(3, 3);  // BLACKONWHITE is a new context's mode
    // The top left cell joins y, white, white and black, and AND makes it black. The top middle
    // one joins y, white, white and g: (255, 255, 0) AND (0, 255, 0) leaves g.
    StretchBlt(andScans.dc, 0, 0, 3, 3, source, 0, 0, 5, 5, SRCCOPY);
    EXPECT_TRUE(LooksLike(*andScans.bitmap, legend, R"(
        #gy
        .g.
        r.r)"));

    auto deleteScans = MakeCanvas(3, 3);
    SetStretchBltMode(deleteScans.dc, COLORONCOLOR);
    // Here the black pixel at (1, 1) is lost, because its group keeps (0, 0), which is y. The top
    // row therefore reads from source columns 0, 2 and 4 of row 0.
    StretchBlt(deleteScans.dc, 0, 0, 3, 3, source, 0, 0, 5, 5, SRCCOPY);
    EXPECT_TRUE(LooksLike(*deleteScans.bitmap, legend, R"(
        yyy
        .g.
        r.r)"));
}

TEST(StretchBlt, TheModeDecidesWhichColourOfAGroupSurvives) {
    // Shrinking 4 to 2 groups columns {0, 1} and {2, 3}: AND keeps black, OR keeps white,
    // deleting keeps each group's first pixel.
    HDC source = Holding(BitmapFromPicture("1000\n0111", {}, PixelFormat::Monochrome));
    struct Case {
        int mode;
        const char* expected;
    };
    // Row 0 has the groups 1,0 and 0,0: AND gives 00, OR gives 10, and the first pixels give 10.
    // Row 1 has 0,1 and 1,1: AND gives 01, OR gives 11, and the first pixels give 01.
    const Case cases[] = {
        {BLACKONWHITE, "00\n01"},
        {WHITEONBLACK, "10\n11"},
        {COLORONCOLOR, "10\n01"},
    };
    for (const auto& c : cases) {
        HBITMAP out = CreateBitmap(2, 2, 1, 1, nullptr);
        HDC dest = Holding(out);
        SetStretchBltMode(dest, c.mode);
        StretchBlt(dest, 0, 0, 2, 2, source, 0, 0, 4, 2, SRCCOPY);
        EXPECT_TRUE(LooksLike(*out, {}, c.expected)) << "mode " << c.mode;
    }

    // HALFTONE averages the group's channels, rounding halves up.
    HDC colour = Holding(BitmapFromPicture("kw", {{'k', kBlack}, {'w', kWhite}}));
    auto dest = MakeCanvas(1, 1);
    SetStretchBltMode(dest.dc, HALFTONE);
    StretchBlt(dest.dc, 0, 0, 1, 1, colour, 0, 0, 2, 1, SRCCOPY);
    // The average of 0 and 255 is 127.5, which rounds up to 128 in each channel.
    EXPECT_EQ(dest.bitmap->ColorAt(0, 0), RGB(128, 128, 128));
}

TEST(StretchBlt, ExtentsOfDifferentSignsMirror) {
    const Legend legend = {
        {'a', RGB(10, 0, 0)}, {'b', RGB(20, 0, 0)}, {'c', RGB(30, 0, 0)}, {'.', kWhite}};
    HDC source = Holding(BitmapFromPicture("abc", legend));
    auto dest = MakeCanvas(4, 1);
    // A negative width covers [x + width, x): here columns 0 to 2.
    StretchBlt(dest.dc, 3, 0, -3, 1, source, 0, 0, 3, 1, SRCCOPY);
    EXPECT_TRUE(LooksLike(*dest.bitmap, legend, "cba."));
    // Now the source extent is the negative one: it covers columns 0 to 2 and is written reversed
    // to destination columns 1 to 3. Column 0 keeps the c of the copy before, hence "ccba".
    StretchBlt(dest.dc, 1, 0, 3, 1, source, 3, 0, -3, 1, SRCCOPY);
    EXPECT_TRUE(LooksLike(*dest.bitmap, legend, "ccba"));
}

}  // namespace
}  // namespace nomvex::gdi
