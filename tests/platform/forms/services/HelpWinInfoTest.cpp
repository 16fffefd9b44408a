#include "platform/forms/services/HelpWinInfo.h"

#include <gtest/gtest.h>

namespace nomvex::forms {
namespace {

TEST(HelpWinInfoTest, ARecordIsReadBackWithItsWindowName) {
    HelpWinInfo info;
    info.x = 1;
    info.y = -2;
    info.dx = 512;
    info.dy = 1024;
    info.wMax = 3;
    std::string name = "left over";
    const auto read = HelpWinInfo::FromNarrowBytes(info.NarrowBytes(), name);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->x, 1);
    EXPECT_EQ(read->y, -2);
    EXPECT_EQ(read->dx, 512);
    EXPECT_EQ(read->dy, 1024);
    EXPECT_EQ(read->wMax, 3);
    EXPECT_EQ(name, "");  // two NULs: the main window

    // A longer name, with a size that says so; a name is cut at its NUL and at the size.
    auto bytes = info.NarrowBytes();
    bytes[0] = 24 + 9;
    bytes[24] = 'H';
    bytes[25] = 'l';
    for (const char c : std::string("pWnd02\0xx", 9)) {
        bytes.push_back(static_cast<std::uint8_t>(c));
    }
    ASSERT_TRUE(HelpWinInfo::FromNarrowBytes(bytes, name));
    EXPECT_EQ(name, "HlpWnd02");
    bytes[0] = 28;
    ASSERT_TRUE(HelpWinInfo::FromNarrowBytes(bytes, name));
    EXPECT_EQ(name, "HlpW");

    bytes[0] = 25;  // smaller than the fields
    EXPECT_FALSE(HelpWinInfo::FromNarrowBytes(bytes, name));
    EXPECT_FALSE(HelpWinInfo::FromNarrowBytes(std::vector<std::uint8_t>(25, 26), name));
}

}  // namespace
}  // namespace nomvex::forms
