/*
 * Checks the table behind GetSysColor: its default values, the answer for an index outside it, and
 * its replacement. The table is shared by the whole process, so the test that changes it puts the
 * default back at the end.
 */
#include "platform/gdi/SysColors.h"

#include <gtest/gtest.h>

namespace nomvex::gdi {
namespace {

TEST(SysColors, DefaultTableIsTheClassicWindowsStandardScheme) {
    struct Case {
        int index;
        COLORREF color;
    };
    const Case cases[] = {
        {COLOR_WINDOW, RGB(255, 255, 255)},      {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_HIGHLIGHT, RGB(10, 36, 106)},     {COLOR_BTNFACE, RGB(212, 208, 200)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},   {COLOR_BTNTEXT, RGB(0, 0, 0)},
        {COLOR_3DHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_3DDKSHADOW, RGB(64, 64, 64)},
        {COLOR_3DLIGHT, RGB(212, 208, 200)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
    }
    // Indices on either side of the table give 0. That is also the value of black, so the result
    // alone does not tell a bad index from a black entry.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(kSysColorCount), 0u);
}

TEST(SysColors, TheTableIsReplacedAsAWhole) {
    // A copy with two entries changed; the other entries keep their defaults.
    SysColorTable luna = DefaultSysColorTable();
    luna[COLOR_HIGHLIGHT] = RGB(49, 106, 197);
    luna[COLOR_BTNFACE] = RGB(236, 233, 216);
    ReplaceSysColorTable(luna);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(49, 106, 197));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(236, 233, 216));
    // Compares all entries, including those left unchanged.
    EXPECT_EQ(CurrentSysColorTable(), luna);
    // Without this, tests that run later in the same process would see the changed colours.
    ReplaceSysColorTable(DefaultSysColorTable());
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
}

}  // namespace
}  // namespace nomvex::gdi
