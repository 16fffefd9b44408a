// The committed pictures of assets/progress, as the control carries them.

#include "controls/progress/LookPictures.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PngReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace nomvex::controls {
namespace {

// Reads a picture from the assets folder. A failed read is noted as a non-fatal failure and gives
// an empty handle, because ASSERT cannot be used in a function that returns a value; callers check
// the handle before they look into it.
gdi::HBITMAP File(const std::string& name) {
    std::string error;
    gdi::HBITMAP bitmap = gdi::PngReader::Read(NOMVEX_ASSETS "/progress/" + name, &error);
    EXPECT_TRUE(bitmap) << error;
    return bitmap;
}

gdi::HBITMAP Element(int look, int element) {
    return File(std::string(LookPictures::Holder(look)) + "-" + std::to_string(element) + ".png");
}

// Lightness as the eye weighs the channels.
double Luma(gdi::COLORREF c) {
    // The weights add up to 1, so a grey of level n comes out at n up to rounding, and the limits
    // 200 and 255 used below are on the same 0 to 255 scale as the channels.
    return 0.299 * gdi::GetRValue(c) + 0.587 * gdi::GetGValue(c) + 0.114 * gdi::GetBValue(c);
}

struct Hsv {
    double hue;  // degrees
    double saturation;
    double value;
};

// Takes the hue from the largest channel and from the difference of the other two over the span.
// For 255, 128, 0 red is largest, the span is 1 and the hue is 60 * 0.502, about 30 degrees;
// saturation and value are both 1.
Hsv ToHsv(gdi::COLORREF c) {
    const double r = gdi::GetRValue(c) / 255.0, g = gdi::GetGValue(c) / 255.0,
                 b = gdi::GetBValue(c) / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), span = hi - lo;
    double hue = 0;
    // A grey has no span: its hue stays 0 and the division is avoided.
    if (span > 0) {
        if (hi == r) {
            // Adding 6 before fmod keeps the hue from going negative when blue exceeds green: 255,
            // 0, 128 gives 60 * 5.498, about 330 degrees, not -30.
            hue = 60 * std::fmod((g - b) / span + 6, 6.0);
        } else if (hi == g) {
            hue = 60 * ((b - r) / span + 2);
        } else {
            hue = 60 * ((r - g) / span + 4);
        }
    }
    return {hue, hi > 0 ? span / hi : 0, hi};
}

// Each picture carries its larger file as it is, at device scale 2, so that its logical size
// is the picture's own: 16 x 20 for the chunks and the blank, 118 x 26 for the frame.
TEST(LookPictures, EachPictureCarriesItsLargerFileAtTwiceTheSize) {
    LookPictures carried;
    // An ASSERT in here leaves just the lambda, so after a picture fails the loops below still go
    // on to the next one. The sizes are asserted before the pixels, as the loops read both bitmaps
    // up to the expected size.
    const auto same = [](const std::string& name, const forms::PictureRef& picture, int width,
                         int height) {
        SCOPED_TRACE(name);
        const gdi::HBITMAP file = File(name);
        ASSERT_TRUE(file);
        ASSERT_TRUE(picture->Larger());
        const gdi::Bitmap& larger = *picture->Larger();
        ASSERT_EQ(larger.Width(), width);
        ASSERT_EQ(larger.Height(), height);
        EXPECT_EQ(larger.Scale(), 2);
        EXPECT_EQ(larger.LogicalWidth(), width / 2);
        ASSERT_EQ(file->Width(), width);
        ASSERT_EQ(file->Height(), height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(larger.ColorAt(x, y), file->ColorAt(x, y)) << x << "," << y;
            }
        }
    };
    for (int look = 0; look < LookPictures::kLooks; ++look) {
        for (int element = 0; element < LookPictures::kElements; ++element) {
            same(
                std::string(LookPictures::Holder(look)) + "-" + std::to_string(element) + "@2x.png",
                carried.Element(look, element), 16, 20);
        }
    }
    same("blank@2x.png", carried.Blank(), 16, 20);
    same("img@2x.png", carried.Frame(), 118, 26);
}

TEST(LookPictures, EveryPictureHasItsSizeAndTheControlCarriesTheFilesAsTheyAre) {
    LookPictures carried;
    // The sizes must be asserted first: std::equal reads as many pixels from the file's row as the
    // control's bitmap is wide, and would run past the end of a narrower one.
    const auto same = [](const gdi::HBITMAP& file, const forms::PictureRef& picture) {
        ASSERT_TRUE(file);
        ASSERT_EQ(picture->GetType(), forms::Picture::Type::Bitmap);
        const gdi::Bitmap& b = *picture->Bitmap();
        ASSERT_EQ(b.Width(), file->Width());
        ASSERT_EQ(b.Height(), file->Height());
        for (int y = 0; y < b.Height(); ++y) {
            EXPECT_TRUE(std::equal(b.Row(y), b.Row(y) + b.Width(), file->Row(y))) << y;
        }
    };
    for (int look = 0; look < LookPictures::kLooks; ++look) {
        for (int element = 0; element < 3; ++element) {
            SCOPED_TRACE(std::string(LookPictures::Holder(look)) + " " + std::to_string(element));
            const auto file = Element(look, element);
            ASSERT_TRUE(file);
            EXPECT_EQ(file->Width(), 8);
            EXPECT_EQ(file->Height(), 10);
            same(file, carried.Element(look, element));
            // Whole pixels, as the bar measures them.
            EXPECT_EQ(forms::HimetricToPixels(carried.Element(look, element)->Width()), 8);
            EXPECT_EQ(forms::HimetricToPixels(carried.Element(look, element)->Height()), 10);
        }
    }
    const auto blank = File("blank.png"), img = File("img.png");
    ASSERT_TRUE(blank && img);
    EXPECT_EQ(blank->Width(), 8);
    EXPECT_EQ(blank->Height(), 10);
    EXPECT_EQ(img->Width(), 59);
    EXPECT_EQ(img->Height(), 13);
    same(blank, carried.Blank());
    same(img, carried.Frame());
}

TEST(LookPictures, TheFullChunkIsAGlossyRodTheSameAcrossItsWidth) {
    for (int look = 0; look < LookPictures::kLooks; ++look) {
        SCOPED_TRACE(LookPictures::Holder(look));
        const auto rod = Element(look, 2);
        ASSERT_TRUE(rod);
        // Equal columns let the bar narrow the chunk sideways without changing how it looks, as it
        // does with an end chunk squeezed from 8 pixels to 3. They also let column 0 stand for the
        // whole row below.
        for (int y = 0; y < 10; ++y) {
            for (int x = 1; x < 8; ++x) {
                EXPECT_EQ(rod->ColorAt(x, y), rod->ColorAt(0, y)) << x << ", " << y;
            }
        }
        // Rows 4 and 5 are the middle of the ten. Taking the lighter of them makes the top two and
        // bottom two rows outshine both.
        const double middle = std::max(Luma(rod->ColorAt(0, 4)), Luma(rod->ColorAt(0, 5)));
        EXPECT_GT(Luma(rod->ColorAt(0, 0)), middle);
        EXPECT_GT(Luma(rod->ColorAt(0, 1)), middle);
        EXPECT_GT(Luma(rod->ColorAt(0, 8)), middle);
        EXPECT_GT(Luma(rod->ColorAt(0, 9)), middle);
    }
}

TEST(LookPictures, TheFadingChunkRisesFromPaleAndThePalestIsPalerStill) {
    for (int look = 0; look < LookPictures::kLooks; ++look) {
        SCOPED_TRACE(LookPictures::Holder(look));
        // The moving block paints these three side by side from left to right, so the order of
        // lightness checked here is what makes its tail fade.
        const auto palest = Element(look, 0), fading = Element(look, 1), rod = Element(look, 2);
        ASSERT_TRUE(palest && fading && rod);
        for (int y = 0; y < 10; ++y) {
            EXPECT_GT(Luma(fading->ColorAt(0, y)), Luma(fading->ColorAt(7, y))) << y;
            for (int x = 0; x < 8; ++x) {
                EXPECT_GT(Luma(palest->ColorAt(x, y)), Luma(fading->ColorAt(x, y)))
                    << x << ", " << y;
                // Equality is allowed because the fading chunk may reach the full chunk's colour,
                // while the palest must stay strictly lighter than the fading one.
                EXPECT_GE(Luma(fading->ColorAt(x, y)), Luma(rod->ColorAt(x, y))) << x << ", " << y;
            }
            // Nearly white at its left edge.
            EXPECT_GT(Luma(palest->ColorAt(0, y)), 200) << y;
        }
    }
}

TEST(LookPictures, EachLookIsInItsNamedColourFamily) {
    struct Family {
        const char* colour;
        // Both ends belong to the range and it does not wrap at 360, so a family lying across 0
        // could not be written as one row.
        double hueFrom, hueTo;  // degrees
        double saturationFrom, saturationTo;
        double valueFrom, valueTo;
    };
    // The row's position is the look's number. When kLooks grows, a row must be added here: one
    // left out would be filled with a null name and zero ranges.
    const Family families[LookPictures::kLooks] = {
        {"green", 90, 150, 0.5, 1, 0.4, 1},
        {"bright blue", 200, 235, 0.6, 1, 0.75, 1},
        {"dark steel blue", 200, 230, 0.3, 0.75, 0.3, 0.6},
        {"gold", 43, 56, 0.6, 1, 0.6, 1},
        {"grey-green", 90, 150, 0.1, 0.35, 0.35, 0.7},
        {"grey", 0, 360, 0, 0.08, 0.3, 0.7},
        {"amber", 30, 43, 0.8, 1, 0.8, 1},
        {"red-orange", 5, 25, 0.7, 1, 0.7, 1},
    };
    for (int look = 0; look < LookPictures::kLooks; ++look) {
        const Family& family = families[look];
        SCOPED_TRACE(std::string(LookPictures::Holder(look)) + ", " + family.colour);
        const auto rod = Element(look, 2);
        ASSERT_TRUE(rod);
        const Hsv core = ToHsv(rod->ColorAt(0, 4));
        EXPECT_GE(core.hue, family.hueFrom);
        EXPECT_LE(core.hue, family.hueTo);
        EXPECT_GE(core.saturation, family.saturationFrom);
        EXPECT_LE(core.saturation, family.saturationTo);
        EXPECT_GE(core.value, family.valueFrom);
        EXPECT_LE(core.value, family.valueTo);
    }
}

TEST(LookPictures, TheBlankIsTheWhiteOfTheFramesInsideAndTheFramesOuterLineIsDarkest) {
    const auto blank = File("blank.png"), img = File("img.png");
    ASSERT_TRUE(blank && img);
    const gdi::COLORREF white = gdi::RGB(255, 255, 255);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(blank->ColorAt(x, y), white);
        }
    }
    for (int y = 3; y <= 9; ++y) {
        for (int x = 3; x <= 55; ++x) {
            EXPECT_EQ(img->ColorAt(x, y), white) << x << ", " << y;
        }
    }
    // Along the straight parts of the frame, each of the three lines from the outside in.
    const auto lines = [&](auto at) {
        const double outer = Luma(at(0)), middle = Luma(at(1)), inner = Luma(at(2));
        EXPECT_LT(outer, middle);
        EXPECT_LT(outer, inner);
        EXPECT_LT(inner, 255);  // a grey, not the inside's white
    };
    for (int x = 3; x <= 55; ++x) {
        lines([&](int i) { return img->ColorAt(x, i); });
        // Counted from the far side, so index 0 is again the outermost line: row 12 here, column
        // 58 in the loop below.
        lines([&](int i) { return img->ColorAt(x, 12 - i); });
    }
    for (int y = 3; y <= 9; ++y) {
        lines([&](int i) { return img->ColorAt(i, y); });
        lines([&](int i) { return img->ColorAt(58 - i, y); });
    }
    // The corners curve: the corner pixel is not the outer line's own colour.
    for (const auto& [x, y] : {std::pair{0, 0}, {58, 0}, {0, 12}, {58, 12}}) {
        EXPECT_NE(img->ColorAt(x, y), img->ColorAt(3, 0)) << x << ", " << y;
        // One pixel in from the corner, at column 1 or 57, the outer line's colour must already be
        // there.
        EXPECT_EQ(img->ColorAt(x == 0 ? 1 : 57, y), img->ColorAt(3, 0)) << x << ", " << y;
    }
}

}  // namespace
}  // namespace nomvex::controls
