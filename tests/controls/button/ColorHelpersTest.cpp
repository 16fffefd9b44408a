/*
 * Checks the colour arithmetic: resolving system colours to RGB, shading by a signed amount, and
 * packing or splitting channels, with results held to 0..255.
 */
#include "controls/button/ColorHelpers.h"

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

namespace nomvex::controls {
namespace {

using gdi::RGB;

TEST(ColorHelpers, ResolveTurnsSystemColoursIntoTheirRgbValue) {
    // A zero top byte marks a plain colour, which comes back unchanged.
    EXPECT_EQ(ResolveColor(0x00000000), 0x00000000u);
    EXPECT_EQ(ResolveColor(0x00FFFFFF), 0x00FFFFFFu);
    EXPECT_EQ(ResolveColor(0x00123456), 0x00123456u);
    EXPECT_EQ(ResolveColor(0x80000010), RGB(128, 128, 128));  // button shadow
    EXPECT_EQ(ResolveColor(0x8000000F), RGB(212, 208, 200));  // button face
    EXPECT_EQ(ResolveColor(0x0100000F), RGB(212, 208, 200));  // any non-zero top byte
    EXPECT_EQ(ResolveColor(0x80000015), RGB(64, 64, 64));     // 3D dark shadow
}

TEST(ColorHelpers, ShadeSplitAndMake) {
    // Red and green take the amount itself, blue takes blue * amount / 192: 200 + 9600 / 192 =
    // 250. Hence shades do not compose: from 100, 48 then -32 takes blue to 125 and 105, while 16
    // at once gives 108.
    EXPECT_EQ(ShadeColor(RGB(100, 150, 200), 48), RGB(148, 198, 250));
    EXPECT_EQ(ShadeColor(RGB(10, 20, 30), -48), RGB(0, 0, 23));  // 30 + (-1440 div 192)
    EXPECT_EQ(ShadeColor(RGB(200, 200, 200), 48), RGB(248, 248, 250));
    EXPECT_EQ(ShadeColor(RGB(255, 255, 255), 10), RGB(255, 255, 255));
    // Shading does not compose: 48 then -32 is not 16.
    EXPECT_NE(ShadeColor(ShadeColor(RGB(100, 100, 100), 48), -32),
              ShadeColor(RGB(100, 100, 100), 16));

    EXPECT_EQ(MakeColor(300, 200, 100), RGB(255, 200, 100));
    EXPECT_EQ(MakeColor(-5, 0, 0), RGB(0, 0, 0));

    const Channels c = SplitColor(RGB(12, 34, 56));
    EXPECT_EQ(c.red, 12);
    EXPECT_EQ(c.green, 34);
    EXPECT_EQ(c.blue, 56);
}

}  // namespace
}  // namespace nomvex::controls
