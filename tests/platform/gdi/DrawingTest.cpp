#include "platform/gdi/Gdi.h"

#include "Pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace nomvex::gdi {
namespace {

using test::LooksLike;
using test::MakeCanvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
const test::Legend kBw = {{'.', kWhite}, {'#', kBlack}};

std::set<std::pair<int, int>> BlackPixels(const Bitmap& b) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            if (b.ColorAt(x, y) == kBlack) {
                out.insert({x, y});
            }
        }
    }
    return out;
}

TEST(LineTo, LightsOnePixelPerStepAndNeverTheEndPoint) {
    struct Case {
        POINT from;
        POINT to;
        std::set<std::pair<int, int>> pixels;
    };
    const Case cases[] = {
        {{2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        {{6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        {{1, 1}, {1, 4}, {{1, 1}, {1, 2}, {1, 3}}},
        {{1, 4}, {1, 1}, {{1, 4}, {1, 3}, {1, 2}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{3, 0}, {0, 3}, {{3, 0}, {2, 1}, {1, 2}}},
        {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},  // nearest row, no ties
        // Halfway between two rows the smaller y wins, halfway between columns the smaller x.
        {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {{4, 2}, {0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},  // same interior reversed
        {{0, 0}, {2, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {{3, 3}, {3, 3}, {}},
    };
    for (const auto& c : cases) {
        auto canvas = MakeCanvas(8, 8);
        MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
        LineTo(canvas.dc, c.to.x, c.to.y);
        EXPECT_EQ(BlackPixels(*canvas.bitmap), c.pixels)
            << "(" << c.from.x << "," << c.from.y << ")-(" << c.to.x << "," << c.to.y << ")";
        EXPECT_EQ(canvas.dc->State().position, c.to);
    }
}

TEST(LineTo, ClippingKeepsThePixelsTheWholeLinePicks) {
    // From (-3, -1) to (5, 3) the rule picks (-3,-1) (-2,-1) (-1,0) (0,0) (1,1) (2,1) (3,2)
    // (4,2); the surface shows those on it, the clip region those in it.
    auto canvas = MakeCanvas(8, 4);
    MoveToEx(canvas.dc, -3, -1, nullptr);
    LineTo(canvas.dc, 5, 3);
    EXPECT_EQ(BlackPixels(*canvas.bitmap),
              (std::set<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));

    auto clipped = MakeCanvas(8, 4);
    SelectClipRgn(clipped.dc, CreateRectRgn(0, 0, 3, 4));
    MoveToEx(clipped.dc, -3, -1, nullptr);
    LineTo(clipped.dc, 5, 3);
    EXPECT_EQ(BlackPixels(*clipped.bitmap),
              (std::set<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 1}}));

    // Far-away end points cost only the steps that land on the surface: exactly row 1 here.
    auto far = MakeCanvas(8, 4);
    MoveToEx(far.dc, -2000000000, 0, nullptr);
    LineTo(far.dc, 2000000000, 2);
    EXPECT_TRUE(LooksLike(*far.bitmap, kBw, R"(
        ........
        ########
        ........
        ........)"));
}

TEST(LineTo, AppliesThePensRasterOperation) {
    struct Case {
        int rop2;
        COLORREF expected;  // pen 0x0F0F0F drawn on 0x335577
    };
    const Case cases[] = {
        {R2_COPYPEN, 0x0F0F0F},  {R2_NOT, 0xCCAA88},  // ~D
        {R2_XORPEN, 0x3C5A78},                        // P ^ D
        {R2_MASKPEN, 0x030507},                       // P & D
        {R2_MERGEPEN, 0x3F5F7F},                      // P | D
        {R2_NOP, 0x335577},      {R2_BLACK, 0x000000}, {R2_NOTCOPYPEN, 0xF0F0F0},
    };
    for (const auto& c : cases) {
        auto canvas = MakeCanvas(3, 1, 0x335577);
        SelectObject(canvas.dc, CreatePen(PS_SOLID, 1, 0x0F0F0F));
        SetROP2(canvas.dc, c.rop2);
        MoveToEx(canvas.dc, 0, 0, nullptr);
        LineTo(canvas.dc, 2, 0);
        EXPECT_EQ(canvas.bitmap->ColorAt(1, 0), c.expected) << "rop2 " << c.rop2;
        EXPECT_EQ(canvas.bitmap->ColorAt(2, 0), 0x335577u) << "end point, rop2 " << c.rop2;
    }

    auto canvas = MakeCanvas(3, 1);
    SelectObject(canvas.dc, CreatePen(PS_NULL, 0, kBlack));
    MoveToEx(canvas.dc, 0, 0, nullptr);
    LineTo(canvas.dc, 3, 0);
    EXPECT_TRUE(BlackPixels(*canvas.bitmap).empty());
    EXPECT_EQ(CreatePen(PS_SOLID, 2, kBlack), nullptr);  // only one-pixel pens
}

TEST(FillRect, FillsLeftAndTopEdgesButNotRightAndBottom) {
    auto canvas = MakeCanvas(5, 4);
    HBRUSH black = CreateSolidBrush(kBlack);
    const RECT rect{1, 1, 4, 3};
    FillRect(canvas.dc, &rect, black);
    EXPECT_TRUE(LooksLike(*canvas.bitmap, kBw, R"(
        .....
        .###.
        .###.
        .....)"));

    // Empty and inverted rectangles paint nothing.
    auto empty = MakeCanvas(5, 4);
    for (const RECT r : {RECT{2, 1, 2, 4}, RECT{1, 2, 4, 2}, RECT{4, 1, 1, 3}, RECT{1, 3, 4, 1}}) {
        FillRect(empty.dc, &r, black);
    }
    EXPECT_TRUE(BlackPixels(*empty.bitmap).empty());
}

TEST(FillRect, PatternBrushesRepeatFromTheDeviceOrigin) {
    // A monochrome pattern paints 0 in the text colour and 1 in the background colour; the
    // pattern's phase follows the device, not the rectangle.
    HBITMAP bits = test::BitmapFromPicture("10\n00", {}, PixelFormat::Monochrome);
    HBRUSH brush = CreatePatternBrush(bits);
    auto canvas = MakeCanvas(5, 3, RGB(9, 9, 9));
    SetTextColor(canvas.dc, RGB(0, 0, 255));
    SetBkColor(canvas.dc, RGB(0, 255, 0));
    const RECT rect{1, 0, 5, 3};
    FillRect(canvas.dc, &rect, brush);
    const test::Legend legend = {{'-', RGB(9, 9, 9)}, {'b', RGB(0, 255, 0)}, {'t', RGB(0, 0, 255)}};
    EXPECT_TRUE(LooksLike(*canvas.bitmap, legend, R"(
        -tbtb
        -tttt
        -tbtb)"));
}

TEST(FrameRect, PaintsTheInsideEdgeAndOnlyWhatIsOnTheSurface) {
    HBRUSH black = CreateSolidBrush(kBlack);
    auto canvas = MakeCanvas(6, 5);
    const RECT rect{1, 1, 5, 4};
    FrameRect(canvas.dc, &rect, black);
    EXPECT_TRUE(LooksLike(*canvas.bitmap, kBw, R"(
        ......
        .####.
        .#..#.
        .####.
        ......)"));

    // The raised edge's trick: one pixel past the right and bottom paints top and left only.
    auto past = MakeCanvas(5, 4);
    const RECT pastRect{0, 0, 6, 5};
    FrameRect(past.dc, &pastRect, black);
    EXPECT_TRUE(LooksLike(*past.bitmap, kBw, R"(
        #####
        #....
        #....
        #....)"));
    auto before = MakeCanvas(5, 4);
    const RECT beforeRect{-1, -1, 5, 4};
    FrameRect(before.dc, &beforeRect, black);
    EXPECT_TRUE(LooksLike(*before.bitmap, kBw, R"(
        ....#
        ....#
        ....#
        #####)"));

    // A one-pixel-wide frame is a column; an empty one is nothing.
    auto thin = MakeCanvas(4, 4);
    const RECT column{1, 1, 2, 3};
    const RECT none{2, 0, 2, 4};
    FrameRect(thin.dc, &column, black);
    FrameRect(thin.dc, &none, black);
    EXPECT_TRUE(LooksLike(*thin.bitmap, kBw, R"(
        ....
        .#..
        .#..
        ....)"));
}

TEST(DrawFocusRect, InvertsTheCheckerboardDotsAndASecondCallRestores) {
    // Default colours: the odd (x + y) pixels are inverted, the even ones XOR black (kept);
    // corners once each.
    auto canvas = MakeCanvas(6, 5);
    const RECT rect{0, 0, 6, 5};
    DrawFocusRect(canvas.dc, &rect);
    EXPECT_TRUE(LooksLike(*canvas.bitmap, kBw, R"(
        .#.#.#
        #.....
        .....#
        #.....
        .#.#.#)"));
    DrawFocusRect(canvas.dc, &rect);
    EXPECT_TRUE(BlackPixels(*canvas.bitmap).empty());

    // One pixel high: the top and bottom rows are the same row, inverted twice.
    const RECT flat{0, 2, 6, 3};
    DrawFocusRect(canvas.dc, &flat);
    EXPECT_TRUE(BlackPixels(*canvas.bitmap).empty());
}

TEST(DrawFocusRect, EvenDotsTakeTheTextColour) {
    // dst ^= text colour on the even dots and ^= background colour on the odd ones: with red
    // text on white the even dots turn cyan.
    auto canvas = MakeCanvas(4, 3);
    SetTextColor(canvas.dc, RGB(255, 0, 0));
    const RECT rect{0, 0, 4, 3};
    DrawFocusRect(canvas.dc, &rect);
    const test::Legend legend = {{'.', kWhite}, {'#', kBlack}, {'c', RGB(0, 255, 255)}};
    EXPECT_TRUE(LooksLike(*canvas.bitmap, legend, R"(
        c#c#
        #..c
        c#c#)"));
    DrawFocusRect(canvas.dc, &rect);
    EXPECT_TRUE(LooksLike(*canvas.bitmap, legend, R"(
        ....
        ....
        ....)"));
}

TEST(SetPixelV, SetsOnlyPixelsOnTheSurfaceAndInTheClip) {
    auto canvas = MakeCanvas(4, 2);
    EXPECT_TRUE(SetPixelV(canvas.dc, 3, 1, RGB(1, 2, 3)));
    EXPECT_EQ(GetPixel(canvas.dc, 3, 1), RGB(1, 2, 3));
    EXPECT_FALSE(SetPixelV(canvas.dc, 4, 1, kBlack));
    EXPECT_FALSE(SetPixelV(canvas.dc, -1, 0, kBlack));
    EXPECT_EQ(GetPixel(canvas.dc, 4, 1), CLR_INVALID);

    SelectClipRgn(canvas.dc, CreateRectRgn(0, 0, 2, 2));
    EXPECT_FALSE(SetPixelV(canvas.dc, 2, 0, kBlack));
    EXPECT_EQ(canvas.bitmap->ColorAt(2, 0), kWhite);
    EXPECT_TRUE(SetPixelV(canvas.dc, 1, 0, kBlack));
}

}  // namespace
}  // namespace nomvex::gdi
