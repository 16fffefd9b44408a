/*
 * Tests regions through the GDI-style calls: creating, moving, combining and using them as a clip.
 * Pixels turns a region into text through PtInRegion, so expected shapes can be read as drawings.
 * CutCornerRegion builds a rounded rectangle from repeated differences and serves both the
 * object-count test and the clipping test.
 */
#include "platform/gdi/Gdi.h"

#include "Pictures.h"

#include <gtest/gtest.h>

#include <string>

namespace nomvex::gdi {
namespace {

// The region's pixels of a w x h area, '#' in and '.' out, as rows.
std::string Pixels(const HRGN& region, int w, int h) {
    // Asks for each point separately, so the text shows what PtInRegion answers and not how the
    // region is stored.
    std::string out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            out += PtInRegion(region, x, y) ? '#' : '.';
        }
        out += '\n';
    }
    return out;
}

TEST(Region, ARectangleHoldsItsInteriorWithoutTheRightAndBottomEdges) {
    HRGN r = CreateRectRgn(1, 2, 4, 5);
    EXPECT_TRUE(PtInRegion(r, 1, 2));
    EXPECT_TRUE(PtInRegion(r, 3, 4));
    EXPECT_FALSE(PtInRegion(r, 4, 2));
    EXPECT_FALSE(PtInRegion(r, 1, 5));
    EXPECT_FALSE(PtInRegion(r, 0, 3));
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{1, 2, 4, 5}));

    // The rectangle is now {0, 5, 3, 8}: its right edge 3 is outside, its top row 5 inside.
    EXPECT_EQ(OffsetRgn(r, -1, 3), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(r, 0, 5));
    EXPECT_FALSE(PtInRegion(r, 3, 5));
    // A refused move must leave the region where it was, which the next line checks.
    EXPECT_EQ(OffsetRgn(r, 1 << 27, 0), ERROR);  // beyond the 27-bit coordinates
    EXPECT_TRUE(PtInRegion(r, 0, 5));
    // Moves the region back to {1, 2, 4, 5} for the comparison below.
    OffsetRgn(r, 1, -3);

    // Swapped corners are put in order; a rectangle without width is empty.
    EXPECT_EQ(CreateRectRgn(4, 5, 1, 2)->Value(), r->Value());
    EXPECT_EQ(GetRgnBox(CreateRectRgn(1, 1, 1, 5), &box), NULLREGION);
}

TEST(Region, CombineRgnModes) {
    struct Case {
        int mode;
        int result;
        const char* pixels;
    };
    // Two 4 x 4 squares overlap in the 2 x 2 pixels from (2, 2) to (3, 3). Intersection and copy
    // are single rectangles and hence SIMPLEREGION; the other three modes leave shapes that need
    // several bands.
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, "......\n......\n..##..\n..##..\n......\n......\n"},
        {RGN_OR, COMPLEXREGION, "####..\n####..\n######\n######\n..####\n..####\n"},
        {RGN_XOR, COMPLEXREGION, "####..\n####..\n##..##\n##..##\n..####\n..####\n"},
        {RGN_DIFF, COMPLEXREGION, "####..\n####..\n##....\n##....\n......\n......\n"},
        {RGN_COPY, SIMPLEREGION, "####..\n####..\n####..\n####..\n......\n......\n"},
    };
    for (const auto& c : cases) {
        // Made anew for each mode, because the call that writes into its own operand changes a.
        HRGN a = CreateRectRgn(0, 0, 4, 4);
        HRGN b = CreateRectRgn(2, 2, 6, 6);
        HRGN dst = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(dst, a, b, c.mode), c.result) << c.mode;
        EXPECT_EQ(Pixels(dst, 6, 6), c.pixels) << c.mode;
        // The result may overwrite an operand.
        EXPECT_EQ(CombineRgn(a, a, b, c.mode), c.result) << c.mode;
        EXPECT_EQ(a->Value(), dst->Value()) << c.mode;
    }
    HRGN a = CreateRectRgn(0, 0, 4, 4);
    HRGN dst = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(CombineRgn(dst, a, a, RGN_DIFF), NULLREGION);
    // 9 is not a mode. The call fails and a keeps its pixels, as the last check of this group
    // shows.
    EXPECT_EQ(CombineRgn(a, a, a, 9), ERROR);
    EXPECT_EQ(CombineRgn(nullptr, a, a, RGN_OR), ERROR);
    EXPECT_EQ(Pixels(a, 4, 4), "####\n####\n####\n####\n");

    // Removing a strip that splits a band and adding it back gives the same region.
    HRGN whole = CreateRectRgn(0, 0, 6, 6);
    HRGN strip = CreateRectRgn(2, 0, 3, 6);
    HRGN cut = CreateRectRgn(0, 0, 0, 0);
    // Each row now has two spans, [0, 2) and [3, 6), hence COMPLEXREGION.
    EXPECT_EQ(CombineRgn(cut, whole, strip, RGN_DIFF), COMPLEXREGION);
    EXPECT_EQ(CombineRgn(cut, cut, strip, RGN_OR), SIMPLEREGION);
    // Compares the stored form, not only the pixels, so the spans must have been joined into one
    // again.
    EXPECT_EQ(cut->Value(), whole->Value());
}

// The button's cut corners: eight one-pixel-high strips removed through a work region.
HRGN CutCornerRegion(int w, int h) {
    HRGN region = CreateRectRgn(0, 0, w, h);
    // At each corner two pixels go from the outer row and one from the next. From 4 x 4 upwards
    // the strips do not overlap, and exactly 12 pixels are removed.
    const RECT strips[] = {
        {0, 0, 2, 1}, {0, h - 1, 2, h},     {w - 2, 0, w, 1}, {w - 2, h - 1, w, h},
        {0, 1, 1, 2}, {0, h - 2, 1, h - 1}, {w - 1, 1, w, 2}, {w - 1, h - 2, w, h - 1},
    };
    for (const RECT& s : strips) {
        HRGN work = CreateRectRgnIndirect(&s);
        CombineRgn(region, region, work, RGN_DIFF);
        // The difference has already been stored in region, so the strip is no longer needed.
        DeleteObject(work);
    }
    return region;
}

TEST(Region, CutCornersRemoveThreePixelsAtEachCorner) {
    // Taken before the inner block. The block's regions are not deleted by hand, so the equal
    // count at the end shows that leaving the scope releases them.
    const LiveObjects before = CountLiveObjects();
    {
        const int w = 81, h = 25;
        HRGN region = CutCornerRegion(w, h);
        const std::pair<int, int> removed[] = {
            {0, 0},     {1, 0},     {0, 1},     {w - 1, 0},     {w - 2, 0},     {w - 1, 1},
            {0, h - 1}, {1, h - 1}, {0, h - 2}, {w - 1, h - 1}, {w - 2, h - 1}, {w - 1, h - 2},
        };
        int inside = 0;
        // Runs one pixel past the area on every side, so that a point wrongly reported as inside
        // there would spoil the count.
        for (int y = -1; y <= h; ++y) {
            for (int x = -1; x <= w; ++x) {
                inside += PtInRegion(region, x, y) ? 1 : 0;
            }
        }
        // 81 * 25 - 12 = 2013. Together with the twelve points checked below, this proves that no
        // other pixel is missing.
        EXPECT_EQ(inside, w * h - 12);
        for (const auto& [x, y] : removed) {
            EXPECT_FALSE(PtInRegion(region, x, y)) << x << "," << y;
        }
        EXPECT_TRUE(PtInRegion(region, 2, 0));
        EXPECT_TRUE(PtInRegion(region, 1, 1));
        EXPECT_EQ(region->Value().Complexity(), COMPLEXREGION);
        EXPECT_EQ(Pixels(CutCornerRegion(6, 5), 6, 5), "..##..\n.####.\n######\n.####.\n..##..\n");
    }
    EXPECT_EQ(CountLiveObjects(), before);
}

TEST(Region, ClippingAContextKeepsPaintOutOfTheRemovedPixels) {
    auto canvas = test::MakeCanvas(6, 5);
    HRGN shape = CutCornerRegion(6, 5);
    SelectClipRgn(canvas.dc, shape);
    // The context took a copy: changing the region afterwards changes nothing.
    CombineRgn(shape, shape, shape, RGN_DIFF);
    const RECT all{0, 0, 6, 5};
    FillRect(canvas.dc, &all, CreateSolidBrush(RGB(0, 0, 0)));
    const test::Legend bw = {{'.', RGB(255, 255, 255)}, {'#', RGB(0, 0, 0)}};
    EXPECT_TRUE(test::LooksLike(*canvas.bitmap, bw, R"(
        ..##..
        .####.
        ######
        .####.
        ..##..)"));

    // A null region removes the clip, so the corner pixel, cut out before, is now painted.
    SelectClipRgn(canvas.dc, nullptr);
    FillRect(canvas.dc, &all, CreateSolidBrush(RGB(0, 0, 0)));
    EXPECT_EQ(canvas.bitmap->ColorAt(0, 0), RGB(0, 0, 0));
}

}  // namespace
}  // namespace nomvex::gdi
