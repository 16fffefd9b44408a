#include "controls/button/MaskedBlit.h"

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

namespace nomvex::controls {
namespace {

using gdi::RGB;

TEST(MaskedBlit, LeavesOutTheTransparentColourAndChangesNoContext) {
    // Source: red, green, blue / green, red, black, 3 x 2.
    const std::uint32_t pixels[] = {0x00FF0000, 0x0000FF00, 0x000000FF,
                                    0x0000FF00, 0x00FF0000, 0x00000000};
    auto source = gdi::CreateCompatibleDC(nullptr);
    auto sourceBits = gdi::CreateBitmap(3, 2, 1, 32, pixels);
    gdi::SelectObject(source, sourceBits);
    gdi::SetBkColor(source, RGB(1, 2, 3));
    auto target = gdi::CreateCompatibleDC(nullptr);
    const std::uint32_t grey[] = {0x00808080, 0x00808080, 0x00808080, 0x00808080,
                                  0x00808080, 0x00808080, 0x00808080, 0x00808080};
    auto targetBits = gdi::CreateBitmap(4, 2, 1, 32, grey);
    gdi::SelectObject(target, targetBits);
    const auto before = gdi::CountLiveObjects();

    // The green pixels left out; the area from (1, 0), 2 x 2, placed at (2, 0).
    MaskedBlit(target, source, 1, 0, 2, 2, 2, 0, RGB(0, 255, 0));
    const auto& out = *targetBits;
    EXPECT_EQ(out.ColorAt(0, 0), RGB(128, 128, 128));
    EXPECT_EQ(out.ColorAt(1, 0), RGB(128, 128, 128));
    EXPECT_EQ(out.ColorAt(2, 0), RGB(128, 128, 128));  // green, left out
    EXPECT_EQ(out.ColorAt(3, 0), RGB(0, 0, 255));
    EXPECT_EQ(out.ColorAt(2, 1), RGB(255, 0, 0));
    EXPECT_EQ(out.ColorAt(3, 1), RGB(0, 0, 0));  // black is only transparent when asked
    EXPECT_EQ(gdi::GetBkColor(source), RGB(1, 2, 3));
    EXPECT_EQ(gdi::CountLiveObjects(), before);

    MaskedBlit(target, source, 0, 0, 3, 2, 0, 0, RGB(0, 0, 0));
    EXPECT_EQ(out.ColorAt(2, 1), RGB(255, 0, 0));  // the black pixel, left out
    EXPECT_EQ(out.ColorAt(0, 1), RGB(0, 255, 0));
}

}  // namespace
}  // namespace nomvex::controls
