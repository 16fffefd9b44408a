/*
 * Checks a font's notices to its owner, the tie between bold and weight, and the conversion
 * between pixels and HIMETRIC.
 */
#include "platform/forms/objects/FontObject.h"

#include "platform/forms/objects/Picture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace nomvex::forms {
namespace {

using ::testing::ElementsAre;

TEST(FontObject, TellsItsOwnerOfEveryAssignmentByName) {
    FontObject font;
    EXPECT_EQ(font.Name(), "MS Sans Serif");
    EXPECT_EQ(font.Size(), 8.25);
    std::vector<std::string> notices;
    font.SetOwnerNotice([&](std::string_view attribute) { notices.emplace_back(attribute); });

    font.SetName("Tahoma");
    font.SetSize(12.123456);
    font.SetBold(true);
    font.SetItalic(false);  // unchanged, and still told
    font.SetUnderline(true);
    font.SetStrikethrough(true);
    // Comes after SetBold(true), so the weight has a bold flag to clear. The exact list below also
    // shows that this change of bold sends no second "Bold" notice.
    font.SetWeight(400);
    font.SetCharset(162);
    EXPECT_THAT(notices, ElementsAre("Name", "Size", "Bold", "Italic", "Underline", "Strikethrough",
                                     "Weight", "Charset"));
    EXPECT_EQ(font.Size(), 12.1235);  // four decimals
    EXPECT_FALSE(font.Bold());        // weight 400 is regular
}

TEST(FontObject, BoldAndWeightFollowEachOther) {
    FontObject font;
    font.SetBold(true);
    EXPECT_EQ(font.Weight(), 700);
    font.SetWeight(600);
    EXPECT_TRUE(font.Bold());
    // With 600 bold and 500 not, the threshold lies above 500 and no higher than 600.
    font.SetWeight(500);
    EXPECT_FALSE(font.Bold());
}

TEST(Picture, SizesAreInHimetricAt96DotsPerInch) {
    // 2540 HIMETRIC make an inch of 96 pixels.
    EXPECT_EQ(PixelsToHimetric(96), 2540);
    EXPECT_EQ(PixelsToHimetric(32), 847);  // 846.67
    EXPECT_EQ(HimetricToPixels(847), 32);
    // Needs rounding to nearest: 2143 * 96 / 2540 is 80.995, which truncation would make 80, and a
    // saved extent would then lose a pixel.
    EXPECT_EQ(HimetricToPixels(2143), 81);  // the extent of an 81-pixel button
    EXPECT_EQ(HimetricToPixels(661), 25);
    EXPECT_EQ(Picture::Empty()->GetType(), Picture::Type::None);
    EXPECT_NE(Picture::Empty(), nullptr);  // an empty picture is not a null one
}

}  // namespace
}  // namespace nomvex::forms
