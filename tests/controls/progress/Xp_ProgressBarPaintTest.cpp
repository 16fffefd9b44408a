#include "BarFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace nomvex::controls {
namespace {

using test::BarFixture;
using test::Chunk;
using test::Drawn;
using test::Frame;
using ::testing::IsEmpty;

constexpr gdi::COLORREF kWhite = gdi::RGB(255, 255, 255);

std::vector<Drawn> Join(std::vector<Drawn> a, const std::vector<Drawn>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

gdi::COLORREF PictureAt(const forms::PictureRef& picture, int x, int y) {
    return picture->Bitmap()->ColorAt(x, y);
}

// ---- The empty bar ------------------------------------------------------------------------

TEST(Xp_ProgressBarPaint, TheEmptyBarIsTheFrameCutIntoNinePiecesOverTheClearedSurface) {
    BarFixture f;
    f.LoadSplashBar();
    EXPECT_EQ(f.Take(), Frame(137, 17));
    const auto& img = f.bar->Pictures().Frame();
    // Corners as they are, edges and inside stretched: destination i takes source
    // floor(i * source extent / destination extent).
    EXPECT_EQ(f.Pixel(0, 0), PictureAt(img, 0, 0));
    EXPECT_EQ(f.Pixel(136, 16), PictureAt(img, 58, 12));
    EXPECT_EQ(f.Pixel(60, 0), PictureAt(img, 3 + 57 * 12 / 131, 0));
    EXPECT_EQ(f.Pixel(60, 15), PictureAt(img, 3, 11));
    EXPECT_EQ(f.Pixel(135, 8), PictureAt(img, 57, 3 + 5 * 3 / 11));
    // The trough is white from x 3 to W - 4 and from y 3 to H - 4.
    for (int y = 3; y <= 13; ++y) {
        for (int x = 3; x <= 133; ++x) {
            ASSERT_EQ(f.Pixel(x, y), kWhite) << x << ", " << y;
        }
    }
    EXPECT_NE(f.Pixel(2, 8), kWhite);
    EXPECT_NE(f.Pixel(134, 8), kWhite);
    EXPECT_NE(f.Pixel(60, 2), kWhite);
    EXPECT_NE(f.Pixel(60, 14), kWhite);
}

// ---- At twice the device pixels ---------------------------------------------------------------

// On a surface of two device pixels to the pixel the bar draws from its larger pictures: on a
// bar 16 pixels high every chunk is the whole 8 x 10 picture at its own size, so the first
// chunk's 16 x 20 device pixels are the larger chunk's file, pixel for pixel, and the frame's
// corner squares the larger frame's.
TEST(Xp_ProgressBarPaint, AtTwiceTheDevicePixelsTheBarDrawsItsLargerPictures) {
    BarFixture f(137, 16);
    f.LoadSplashBar();
    f.host.Site().DeviceScaleChanged(2);
    ASSERT_EQ(f.host.Surface().Image().Width(), 274);
    f.Run(1, 3);  // the first chunk comes at 3
    const auto& pictures = f.bar->Pictures();
    const gdi::Bitmap& chunk = *pictures.Element(1, 2)->Larger();
    ASSERT_EQ(chunk.Width(), 16);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(f.Pixel(8 + x, 6 + y), chunk.ColorAt(x, y)) << x << ", " << y;
        }
    }
    const gdi::Bitmap& frame = *pictures.Frame()->Larger();
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            ASSERT_EQ(f.Pixel(x, y), frame.ColorAt(x, y)) << x << ", " << y;
            ASSERT_EQ(f.Pixel(268 + x, 26 + y), frame.ColorAt(112 + x, 20 + y)) << x << ", " << y;
        }
    }
}

// ---- The chunk fill -----------------------------------------------------------------------

TEST(Xp_ProgressBarPaint, TheSplashBarFillsInThirteenChunksAndEndsFullWithoutAnEndChunk) {
    BarFixture f;
    f.LoadSplashBar();
    f.Take();
    // Each chunk appears once StepCount x 1.37 (one unit of 137 / 100 pixels) passes its left
    // edge; StepCount is the value.
    const std::map<int, int> chunkAt{{3, 4},    {11, 14},  {18, 24}, {25, 34}, {33, 44},
                                     {40, 54},  {47, 64},  {55, 74}, {62, 84}, {69, 94},
                                     {76, 104}, {84, 114}, {91, 124}};
    for (int v = 1; v <= 100; ++v) {
        SCOPED_TRACE("Value " + std::to_string(v));
        f.bar->SetValue(v);
        std::vector<Drawn> expected;
        if (v <= 3) {
            expected = Frame(137, 17);  // nothing of the fill drawn yet
        }
        if (const auto chunk = chunkAt.find(v); chunk != chunkAt.end()) {
            expected.push_back(Chunk("blue-2", chunk->second));
        }
        EXPECT_EQ(f.Take(), expected);
        // The chunk at 134 would be due at 98 (98 x 1.37 > 134), but (137 - 3) - 134 leaves
        // no room for it: the bar is full from then on.
        EXPECT_EQ(f.bar->Painting().barFull, v >= 98 ? 1 : 0);
    }
    for (int y = 3; y <= 13; ++y) {
        EXPECT_EQ(f.Pixel(132, y), kWhite);
        EXPECT_EQ(f.Pixel(133, y), kWhite);
        EXPECT_NE(f.Pixel(131, y), kWhite);  // the last chunk's right column
    }
}

TEST(Xp_ProgressBarPaint, OnAWiderBarEveryCallOnceFullDrawsTheNarrowEndChunk) {
    BarFixture f(140, 17);
    f.LoadSplashBar();
    f.Run(1, 88);
    for (int v = 89; v <= 100; ++v) {
        SCOPED_TRACE("Value " + std::to_string(v));
        f.bar->SetValue(v);
        std::vector<Drawn> expected;
        if (v == 89) {
            expected = {Chunk("blue-2", 124)};
        } else if (v >= 96) {
            expected = {Chunk("blue-2", 134, 3)};  // up to (140 - 3), where the inside ends
        }
        EXPECT_EQ(f.Take(), expected);
    }
    EXPECT_NE(f.Pixel(136, 8), kWhite);
}

TEST(Xp_ProgressBarPaint, TheSameValueAgainDrawsNothingWithMax100AndOneUnitMoreOtherwise) {
    BarFixture hundred;
    hundred.LoadSplashBar();
    hundred.Run(1, 50);
    hundred.bar->SetValue(50);
    EXPECT_THAT(hundred.Take(), IsEmpty());

    // With Max 50 a unit is 2 x 1.37 = 2.74 pixels; from an empty bar Value 2 draws 2 units,
    // and every repeat one more: chunks are due at 6, 9 and 13 units.
    BarFixture fifty;
    fifty.LoadSplashBar();
    fifty.Take();
    fifty.bar->SetMax(50);
    fifty.bar->SetValue(2);
    EXPECT_EQ(fifty.Take(), Join(Frame(137, 17), {Chunk("blue-2", 4)}));
    const std::map<int, int> chunkAt{{4, 14}, {7, 24}, {11, 34}};
    for (int repeat = 1; repeat <= 11; ++repeat) {
        SCOPED_TRACE("repeat " + std::to_string(repeat));
        fifty.bar->SetValue(2);
        std::vector<Drawn> expected;
        if (const auto chunk = chunkAt.find(repeat); chunk != chunkAt.end()) {
            expected.push_back(Chunk("blue-2", chunk->second));
        }
        EXPECT_EQ(fifty.Take(), expected);
        EXPECT_EQ(fifty.bar->Painting().stepCount, 3 + repeat);
    }
}

TEST(Xp_ProgressBarPaint, AJumpWidensTheFillByOneUnitAndFurtherCallsCatchUp) {
    BarFixture f;
    f.LoadSplashBar();
    f.Run(1, 10);  // 10 units, 13.7 pixels: the chunk at 4
    f.bar->SetValue(60);
    EXPECT_EQ(f.Take(), std::vector<Drawn>{Chunk("blue-2", 14)});  // 11 units: 15.07
    for (int call = 1; call <= 6; ++call) {
        f.bar->SetValue(60);
        EXPECT_THAT(f.Take(), IsEmpty()) << call;  // 12 to 17 units: up to 23.29
    }
    f.bar->SetValue(60);
    EXPECT_EQ(f.Take(), std::vector<Drawn>{Chunk("blue-2", 24)});  // 18 units: 24.66
}

TEST(Xp_ProgressBarPaint, ADecreaseRestartsFromTheEmptyBarAtTheNewValueWhileBelowTheOldOne) {
    BarFixture f;
    f.LoadSplashBar();
    f.Run(1, 60);
    const std::vector<Drawn> twentyUnits{Chunk("blue-2", 4), Chunk("blue-2", 14),
                                         Chunk("blue-2", 24)};  // 27.4 pixels
    f.bar->SetValue(20);
    EXPECT_EQ(f.Take(), Join(Frame(137, 17), twentyUnits));
    EXPECT_EQ(f.bar->Painting().lastValue, 60);
    f.bar->SetValue(21);  // still below 60: again from empty, 28.77 pixels
    EXPECT_EQ(f.Take(), Join(Frame(137, 17), twentyUnits));
    for (int x = 34; x <= 133; ++x) {
        EXPECT_EQ(f.Pixel(x, 8), kWhite) << x;
    }
}

TEST(Xp_ProgressBarPaint, ARestartAboveANonZeroMinUsesTheOffsetFromMin) {
    BarFixture f;
    f.LoadSplashBar();
    f.bar->SetMin(10);
    f.Run(10, 70);
    // 30 is 20 above Min; a unit is 137 / 90 pixels: 20 units reach 30.4.
    f.bar->SetValue(30);
    EXPECT_EQ(f.Take(),
              Join(Frame(137, 17), {Chunk("blue-2", 4), Chunk("blue-2", 14), Chunk("blue-2", 24)}));
    f.bar->SetValue(31);
    EXPECT_EQ(f.Take(),
              Join(Frame(137, 17), {Chunk("blue-2", 4), Chunk("blue-2", 14), Chunk("blue-2", 24)}));
}

TEST(Xp_ProgressBarPaint, ValueAtMinShowsTheEmptyBar) {
    BarFixture empty;
    empty.LoadSplashBar();
    BarFixture f;
    f.LoadSplashBar();
    f.Run(1, 40);
    f.bar->SetValue(0);
    // Once for the decrease, once for the value at Min.
    EXPECT_EQ(f.Take(), Join(Frame(137, 17), Frame(137, 17)));
    EXPECT_EQ(f.Pixels(), empty.Pixels());
}

TEST(Xp_ProgressBarPaint, ResizingEmptiesTheBarAndTheNextValueFillsFromEmpty) {
    BarFixture f;
    f.LoadSplashBar();
    f.Run(1, 30);
    f.host.Site().Resized(150, 17);
    EXPECT_EQ(f.Take(), Frame(150, 17));
    EXPECT_EQ(f.Pixel(5, 8), kWhite);
    // 31 units of 1.5 pixels: 46.5.
    f.bar->SetValue(31);
    std::vector<Drawn> expected = Frame(150, 17);
    for (int x = 4; x <= 44; x += 10) {
        expected.push_back(Chunk("blue-2", x));
    }
    EXPECT_EQ(f.Take(), expected);
}

TEST(Xp_ProgressBarPaint, ANewLookLeavesDrawnChunksAndColoursTheNextOnes) {
    BarFixture f;
    f.LoadSplashBar();
    f.Run(1, 30);
    f.bar->SetProgressLook(7);
    EXPECT_THAT(f.Take(), IsEmpty());
    f.Run(31, 32);
    f.bar->SetValue(33);
    EXPECT_EQ(f.Take(), std::vector<Drawn>{Chunk("redmet-2", 44)});
    // Row 8 of the chunk is row floor(5 x 10 / 11) of its picture, column 1 column 1.
    EXPECT_EQ(f.Pixel(5, 8), PictureAt(f.bar->Pictures().Element(1, 2), 1, 4));
    EXPECT_EQ(f.Pixel(45, 8), PictureAt(f.bar->Pictures().Element(7, 2), 1, 4));
}

// ---- The moving block ---------------------------------------------------------------------

TEST(Xp_ProgressBarPaint, TheBlockStepsFiveAtATimeLosesItsRightChunksAtTheEndAndWraps) {
    BarFixture f;
    forms::PropertyBag bag;
    bag.Set("style", std::int32_t{1});
    bag.Set("progresslook", std::int32_t{1});
    f.Load(bag);
    f.Take();
    const auto block = [](int x, bool erase, bool middle, bool right) {
        std::vector<Drawn> d;
        if (erase) {
            d.push_back(Chunk("blank", x - 5, 4));
        }
        if (right) {
            d.push_back(Chunk("blue-2", x + 10, 4));
        }
        if (middle) {
            d.push_back(Chunk("blue-1", x + 5, 4));
        }
        d.push_back(Chunk("blue-0", x, 4));
        return d;
    };
    // Every step moves the block, whatever the value.
    std::vector<std::vector<Drawn>> steps;
    for (int step = 0; step < 29; ++step) {
        f.bar->SetValue(step % 2 ? 50 : 7);
        steps.push_back(f.Take());
    }
    EXPECT_EQ(steps[0], block(4, false, true, true));
    EXPECT_EQ(steps[1], block(9, true, true, true));
    // Its left chunk at 4, 9, ..., 129.
    for (int step = 0; step < 26; ++step) {
        ASSERT_FALSE(steps[step].empty());
        EXPECT_EQ(steps[step].back(), Chunk("blue-0", 4 + 5 * step, 4)) << step;
        EXPECT_LE(steps[step].size(), 4u);
    }
    EXPECT_EQ(steps[22], block(114, true, true, true));
    EXPECT_EQ(steps[23], block(119, true, true, false));  // 119 + 20 reaches 137
    EXPECT_EQ(steps[24], block(124, true, true, false));
    EXPECT_EQ(steps[25], block(129, true, false, false));
    // At 134 the last chunk is erased and nothing is left to clear: (137 - 3) - 134 is 0.
    EXPECT_EQ(steps[26], std::vector<Drawn>{Chunk("blank", 129, 4)});
    EXPECT_EQ(steps[27], block(2, false, true, true));
    EXPECT_EQ(steps[28], block(7, true, true, true));
}

TEST(Xp_ProgressBarPaint, TheBlockErasesTwiceAtTheRightEndWhenTheTroughGoesOnPastIt) {
    BarFixture f(139, 17);
    forms::PropertyBag bag;
    bag.Set("style", std::int32_t{1});
    f.Load(bag);
    f.Run(0, 25);  // 26 steps: the left chunk at 4 ... 129
    f.bar->SetValue(1);
    EXPECT_EQ(f.Take(), (std::vector<Drawn>{Chunk("blank", 129, 4), Chunk("blank", 134, 2)}));
    EXPECT_EQ(f.bar->Painting().blockX, 2);
}

TEST(Xp_ProgressBarPaint, TheBlockCopiesEveryOtherColumnOfItsPictures) {
    BarFixture f;
    forms::PropertyBag bag;
    bag.Set("style", std::int32_t{1});
    bag.Set("progresslook", std::int32_t{6});
    f.Load(bag);
    f.bar->SetValue(1);
    const auto& pictures = f.bar->Pictures();
    // Shrinking 8 columns into 4 keeps the first of each pair, as they are.
    for (int i = 0; i < 4; ++i) {
        for (int element = 0; element < 3; ++element) {
            EXPECT_EQ(f.Pixel(4 + 5 * element + i, 8),
                      PictureAt(pictures.Element(6, element), 2 * i, 4))
                << "element " << element << ", column " << i;
        }
    }
    EXPECT_EQ(f.Pixel(8, 8), kWhite);  // the white pixel between two chunks
}

TEST(Xp_ProgressBarPaint, TheBlockAtMaxEmptiesTheBarAndStartsAgainFromTheLeft) {
    for (const int style : {1, 2, -5}) {
        SCOPED_TRACE("Style " + std::to_string(style));
        BarFixture f;
        forms::PropertyBag bag;
        bag.Set("style", std::int32_t{style});
        bag.Set("progresslook", std::int32_t{1});
        f.Load(bag);
        f.Run(1, 10);
        f.bar->SetValue(100);
        EXPECT_EQ(f.Take(), Frame(137, 17));
        f.bar->SetValue(99);
        EXPECT_EQ(f.Take().back(), Chunk("blue-0", 4, 4));
    }
}

// ---- What the arithmetic cannot hold -------------------------------------------------------

struct Limit {
    const char* what;
    int width;
    int height;
    bool withLook;
    std::function<void(Xp_ProgressBar&)> run;
};

TEST(Xp_ProgressBarPaint, NoRangeValueOrSurfaceMakesPaintingFail) {
    const auto values = [](int first, int last, int step) {
        return [=](Xp_ProgressBar& b) {
            for (const int style : {0, 1}) {
                b.SetStyle(style);
                for (int v = first; v <= last; v += step) {
                    b.SetValue(v);
                    b.SetValue(v);
                }
                b.SetValue(first);
            }
        };
    };
    const Limit limits[] = {
        {"an empty range", 137, 17, true,
         [](Xp_ProgressBar& b) {
             b.SetMin(100);
             for (const int style : {0, 1}) {
                 b.SetStyle(style);
                 for (int i = 0; i < 5; ++i) {
                     b.SetValue(100);
                 }
             }
         }},
        {"a range above 32767", 137, 17, true,
         [&](Xp_ProgressBar& b) {
             b.SetMax(100000);
             values(0, 100000, 997)(b);
         }},
        {"a StepCount past 32767", 137, 17, true,
         [](Xp_ProgressBar& b) {
             b.SetMax(40000);
             for (int i = 0; i < 50; ++i) {
                 b.SetValue(40000);
             }
         }},
        {"4 x 4", 4, 4, true, values(0, 100, 1)},
        {"5 x 17", 5, 17, true, values(0, 100, 1)},
        {"137 x 5", 137, 5, true, values(0, 100, 1)},
        {"1 x 1", 1, 1, true, values(0, 100, 7)},
        {"no look yet", 137, 17, false, values(0, 100, 1)},
    };
    for (const auto& limit : limits) {
        SCOPED_TRACE(limit.what);
        BarFixture f(limit.width, limit.height);
        if (limit.withLook) {
            f.LoadSplashBar();
        } else {
            f.host.Site().InitNew();
        }
        limit.run(*f.bar);
        EXPECT_THAT(f.services.messageBoxCalls, IsEmpty());
        for (const auto& drawn : f.Take()) {
            EXPECT_GT(drawn.to.width, 0) << drawn;
            EXPECT_GT(drawn.to.height, 0) << drawn;
            // Without a look there is no chunk to draw, only the frame and the blank.
            if (!limit.withLook) {
                EXPECT_TRUE(drawn.picture == "img" || drawn.picture == "blank") << drawn;
            }
        }
    }
}

TEST(Xp_ProgressBarPaint, ABigRangeFillsInWholeSixteenBitSteps) {
    BarFixture f;
    f.LoadSplashBar();
    f.bar->SetMax(40000);
    f.bar->SetValue(40000);
    EXPECT_EQ(f.bar->Painting().stepCount, 32767);
    f.bar->SetValue(40000);
    EXPECT_EQ(f.bar->Painting().stepCount, 32767);
    EXPECT_EQ(f.bar->Painting().barFull, 1);
}

}  // namespace
}  // namespace nomvex::controls
