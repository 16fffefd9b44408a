/*
 * Exercises a bag of named, typed property values. Typed writes drop a value equal to the default
 * passed with it, and typed reads convert what is stored or fall back to the reader's default. A
 * bag can also be built from a parsed settings group, with picture paths resolved through a
 * loader, and turned back into one. The later tests follow that path through description text and
 * back, and check the error for a picture the loader does not have.
 */
#include "platform/forms/objects/PropertyBag.h"

#include "platform/forms/description/DescriptionSyntax.h"
#include "platform/gdi/Gdi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace nomvex::forms {
namespace {

using ::testing::HasSubstr;

TEST(PropertyBag, KeepsOnlyValuesThatDifferFromTheirDefaultsUnderLowerCaseNames) {
    PropertyBag bag;
    bag.WriteText("Caption", "Open File", "XpBs1");
    bag.WriteInt32("ButtonStyle", 2, 2);
    bag.WriteInt16("BEVEL", 1, 1);
    bag.WriteBool("Enabled", false, true);
    bag.WriteColor("BackColor", 0x8000000F, 0x8000000F);
    // Of the five writes, the caption and the enabled flag differ from their defaults. Entries
    // stay in writing order, so they sit at 0 and 1.
    ASSERT_EQ(bag.Entries().size(), 2u);
    EXPECT_EQ(bag.Entries()[0].first, "caption");
    EXPECT_EQ(bag.Entries()[1].first, "enabled");

    EXPECT_EQ(bag.ReadText("CAPTION", "XpBs1"), "Open File");
    EXPECT_EQ(bag.ReadInt32("buttonstyle", 2), 2);  // missing: the reader's default
    EXPECT_EQ(bag.ReadInt32("buttonstyle", 7), 7);
    EXPECT_FALSE(bag.ReadBool("Enabled", true));

    bag.WriteText("caption", "XpBs1", "XpBs1");  // back to its default: no longer kept
    EXPECT_FALSE(bag.Has("Caption"));
}

TEST(PropertyBag, ReadsAValueAsTheTypeAsked) {
    PropertyBag bag;
    bag.WriteInt32("big", 70000, 0);
    bag.WriteInt32("minus", -1, 0);
    bag.WriteBool("yes", true, false);
    bag.WriteNumber("half", 2.5, 0);
    bag.WriteNumber("halfup", 3.5, 0);
    // As a signed 32-bit number, -2147483633 has the bits of 0x8000000F (-2147483648 + 15).
    // Reading it as a colour must reinterpret those bits and not reject the negative value.
    bag.WriteInt32("system", -2147483633, 0);
    bag.WriteText("word", "TRUE", "");

    EXPECT_EQ(bag.ReadInt16("big", 5), 5);  // beyond 16 bits: the default
    EXPECT_EQ(bag.ReadInt32("big", 5), 70000);
    EXPECT_TRUE(bag.ReadBool("minus", false));  // any non-zero number is true
    // True converts to -1, all bits set, and not to 1.
    EXPECT_EQ(bag.ReadInt16("yes", 0), -1);
    EXPECT_EQ(bag.ReadInt32("half", 0), 2);  // halves to even
    EXPECT_EQ(bag.ReadInt32("halfup", 0), 4);
    EXPECT_EQ(bag.ReadColor("system", 0), 0x8000000Fu);
    EXPECT_TRUE(bag.ReadBool("word", false));
    EXPECT_EQ(bag.ReadText("yes", ""), "True");
    EXPECT_EQ(bag.ReadText("big", ""), "70000");
    EXPECT_EQ(bag.ReadPicture("word"), nullptr);  // text is no picture
}

TEST(PropertyBag, ADescriptionsBagWritesOutAndReadsBackTheSame) {
    MemoryPictureLoader pictures;
    const auto icon = Picture::FromBitmap(gdi::CreateBitmap(16, 16, 1, 32, nullptr), "icons/a.bmp");
    pictures.Add("icons/a.bmp", icon);
    Group group;
    // The last number of a setting is its line in the description, which errors report.
    group.settings = {
        {"Caption", std::string("Open File"), 3},
        {"buttonstyle", std::int32_t{3}, 4},
        {"enabled", false, 5},
        {"backcolor", ColorValue{0x00FFC0C0}, 6},
        {"picture", PicturePath{"icons/a.bmp"}, 7},
        {"picturehover", PicturePath{""}, 8},
        {"font", FontDescription{"Tahoma", 8.25, true}.ToGroup(), 9},
    };
    auto first = PropertyBag::FromGroup(group, "w.form", pictures);
    ASSERT_TRUE(first) << first.Error().ToString();
    EXPECT_EQ(first.Value().ReadPicture("picture"), icon);
    // A picture of type None is still an object, unlike the null returned above for a value that
    // is no picture.
    ASSERT_TRUE(first.Value().ReadPicture("picturehover"));
    EXPECT_EQ(first.Value().ReadPicture("picturehover")->GetType(), Picture::Type::None);
    EXPECT_EQ(first.Value().ReadFont("font", {}).name, "Tahoma");
    EXPECT_TRUE(first.Value().ReadFont("font", {}).bold);

    // Through text and back.
    const std::string written =
        "window w {\n    properties {\n" + WriteSettings(first.Value().ToGroup(), 2) + "    }\n}\n";
    // The level 2 passed to WriteSettings gives eight spaces, four for each level, which matches
    // the hand-written wrapper.
    EXPECT_THAT(written, HasSubstr("        caption = \"Open File\""));
    const auto parsed = ParseDescriptionSyntax(written, "again.form");
    ASSERT_TRUE(parsed) << parsed.Error().ToString();
    // The properties block is the window's sole content, so it is setting 0 and holds a nested
    // group.
    const auto& properties = std::get<Group>(parsed.Value().settings.settings.at(0).value);
    const auto second = PropertyBag::FromGroup(properties, "again.form", pictures);
    ASSERT_TRUE(second);
    // Both bags resolve their pictures through the same loader, so whole-bag equality covers the
    // picture entries too.
    EXPECT_EQ(second.Value(), first.Value());
}

TEST(PropertyBag, APictureThatCannotBeReadIsAnErrorAtItsLine) {
    MemoryPictureLoader none;
    Group group;
    group.settings = {{"picture", PicturePath{"missing.png"}, 12}};
    const auto bag = PropertyBag::FromGroup(group, "w.form", none);
    ASSERT_FALSE(bag);
    EXPECT_EQ(bag.Error().line, 12);
    EXPECT_THAT(bag.Error().message, HasSubstr("missing.png"));
}

}  // namespace
}  // namespace nomvex::forms
