#include "base/ReadableColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace nomvex {
namespace {

// Hue in degrees and HSL lightness, worked out here on their own, to check what the rule
// keeps and what it changes.
double HueOf(Rgb c) {
    const double r = c.r, g = c.g, b = c.b;
    return std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b) * 180 / M_PI;
}
double HueDistance(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360 - d);
}

TEST(ContrastRatioTest, MatchesKnownFigures) {
    const struct {
        Rgb one, other;
        double ratio;
    } cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 21.0},
        {{255, 255, 255}, {0, 0, 0}, 21.0},
        {{0x42, 0x42, 0x45}, {0x42, 0x42, 0x45}, 1.0},
        // The lightest grey that reaches 4.5:1 on white, and the next one up.
        {{0x76, 0x76, 0x76}, {255, 255, 255}, 4.54},
        {{0x77, 0x77, 0x77}, {255, 255, 255}, 4.48},
        // Fusion's highlight on its window, and qt6ct's "darker" highlight on its button face,
        // then a green link on its base.
        {{0x30, 0x8c, 0xc6}, {0xef, 0xef, 0xef}, 3.21},
        {{0x12, 0x60, 0x8a}, {0x42, 0x42, 0x45}, 1.46},
        {{0x1b, 0x6e, 0x20}, {0x3d, 0x3d, 0x3d}, 1.71},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.one, c.other), c.ratio, 0.006)
            << int(c.one.r) << "," << int(c.one.g) << "," << int(c.one.b);
    }
}

TEST(ReadableColorTest, KeepsTextThatIsReadableAlready) {
    const struct {
        Rgb text, back;
    } cases[] = {
        {{0, 0, 0}, {255, 255, 255}},
        {{255, 255, 255}, {0x42, 0x42, 0x45}},
        {{0x76, 0x76, 0x76}, {255, 255, 255}},
        {{0x0a, 0x24, 0x6a}, {0xd4, 0xd0, 0xc8}},  // the classic highlight on the button face
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadableOn(c.text, c.back), c.text);
    }
}

TEST(ReadableColorTest, GreyMovesToTheNearestGreyThatReaches) {
    // On white, #767676 is the lightest grey at 4.5:1; on black, #757575 the darkest
    // (luminance 0.175 is the least: (L + 0.05) / 0.05 = 4.5).
    EXPECT_EQ(ReadableOn({0x99, 0x99, 0x99}, {255, 255, 255}), (Rgb{0x76, 0x76, 0x76}));
    EXPECT_EQ(ReadableOn({0x77, 0x77, 0x77}, {255, 255, 255}), (Rgb{0x76, 0x76, 0x76}));
    EXPECT_EQ(ReadableOn({0x44, 0x44, 0x44}, {0, 0, 0}), (Rgb{0x75, 0x75, 0x75}));
}

TEST(ReadableColorTest, ColourKeepsItsHueAndMovesOnlyAsFarAsItMust) {
    const struct {
        Rgb text, back;
        bool darker;  // which way the nearest readable colour lies
    } cases[] = {
        {{0x30, 0x8c, 0xc6}, {0xef, 0xef, 0xef}, true},   // light highlight on light face
        {{0x12, 0x60, 0x8a}, {0x42, 0x42, 0x45}, false},  // dark highlight on dark face
        {{0x1b, 0x6e, 0x20}, {0x3d, 0x3d, 0x3d}, false},  // green link on a dark base
        {{0x09, 0x86, 0xd3}, {0x3d, 0x3d, 0x3d}, false},  // blue link on a dark base
        {{0xff, 0x80, 0x00}, {255, 255, 255}, true},      // orange on white
        {{0xc0, 0x00, 0xc0}, {0x20, 0x20, 0x20}, false},  // purple on near black
        // Mid grey: white reaches 3.95:1 only, black 5.3:1: darker although it is farther.
        {{0x90, 0x40, 0x40}, {0x80, 0x80, 0x80}, true},
    };
    for (const auto& c : cases) {
        const Rgb got = ReadableOn(c.text, c.back);
        SCOPED_TRACE(testing::Message() << int(got.r) << "," << int(got.g) << "," << int(got.b));
        EXPECT_GE(ContrastRatio(got, c.back), kReadableContrast);
        EXPECT_LT(HueDistance(HueOf(got), HueOf(c.text)), 4.0);
        EXPECT_EQ(RelativeLuminance(got) < RelativeLuminance(c.text), c.darker);
        // Only as far as it must: just over the line, not on to black or white.
        EXPECT_LT(ContrastRatio(got, c.back), kReadableContrast + 0.25);
    }
}

TEST(ReadableColorTest, TextOverAPictureReachesEveryPixelUnderIt) {
    // A picture from dark to mid grey: only a light colour clears all of it.
    const Rgb darkest{0x10, 0x10, 0x10};
    const Rgb lightest{0x50, 0x50, 0x50};
    const Rgb got = ReadableOver({0x80, 0x00, 0x00}, darkest, lightest);
    EXPECT_GE(ContrastRatio(got, lightest), kReadableContrast);
    EXPECT_GE(ContrastRatio(got, darkest), kReadableContrast);
    EXPECT_LT(HueDistance(HueOf(got), 0), 4.0);
    // The order of the two ends does not matter.
    EXPECT_EQ(ReadableOver({0x80, 0x00, 0x00}, lightest, darkest), got);
}

TEST(ReadableColorTest, BackdropNoColourClearsGivesTheBetterOfBlackAndWhite) {
    // From black to #bbbbbb: black is 1:1 on the darkest pixel, white 1.92:1 on the lightest.
    EXPECT_EQ(ReadableOver({0x30, 0x8c, 0xc6}, {0, 0, 0}, {0xbb, 0xbb, 0xbb}),
              (Rgb{255, 255, 255}));
    // From #444444 to white: white is 1:1, black 2.2:1 on the darkest.
    EXPECT_EQ(ReadableOver({0x30, 0x8c, 0xc6}, {0x44, 0x44, 0x44}, {255, 255, 255}),
              (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace nomvex
