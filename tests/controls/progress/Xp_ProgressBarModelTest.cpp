/*
 * Drives an Xp_ProgressBar on a headless container and checks its property rules: what a new or
 * restored bar starts with, which values the setters refuse, and what is saved. Load goes through
 * the site, which also sizes the bar and so paints it, while ReadProperties called directly paints
 * nothing. Results are seen through the getters and through three records that keep growing: the
 * host's property changes, the services' message boxes and the paintings returned by Take. Take
 * empties its record, but the changes must be cleared by hand after the setup, before a test
 * counts them.
 */
#include "BarFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace nomvex::controls {
namespace {

using test::BarFixture;
using test::Frame;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Xp_ProgressBarModel, ANewInstanceKeepsWhatConstructionGaveItAndHasNoLook) {
    BarFixture f;
    // InitNew leaves ProgressLook at 0 without applying it: each of the three pictures is an
    // object of type None. A restore from an empty bag also gives look 0 but does set its
    // pictures.
    f.host.Site().InitNew();
    const Xp_ProgressBar& b = *f.bar;
    EXPECT_EQ(b.Min(), 0);
    EXPECT_EQ(b.Max(), 100);
    EXPECT_EQ(b.Value(), 0);
    EXPECT_EQ(b.Style(), 0);
    EXPECT_EQ(b.ProgressLook(), 0);
    for (int element = 0; element < 3; ++element) {
        ASSERT_NE(b.Current(element), nullptr);
        EXPECT_EQ(b.Current(element)->GetType(), forms::Picture::Type::None);
    }
    EXPECT_THAT(f.host.propertyChanges, IsEmpty());
    // The site's Resize still draws the empty bar.
    EXPECT_EQ(f.Take(), Frame(137, 17));
}

TEST(Xp_ProgressBarModel, TheBagIsReadAndWrittenInOneOrder) {
    const auto& table = Xp_ProgressBar::Properties();
    std::vector<std::string_view> read;
    for (const auto& row : table.Rows()) {
        read.push_back(row.key);
    }
    std::vector<std::string_view> written;
    for (const auto* row : table.Writing()) {
        written.push_back(row->key);
    }
    EXPECT_THAT(read, ElementsAre("Min", "Max", "Value", "Style", "ProgressLook"));
    EXPECT_EQ(written, read);
}

TEST(Xp_ProgressBarModel, ReadingTakesAnyStoredValuesAppliesTheLookAndPaintsNothing) {
    BarFixture f;
    forms::PropertyBag bag;
    // Setters would refuse these numbers, with Min above Max and Value above both; reading checks
    // no bounds. Min and Max also arrive as a double and a 16-bit integer and keep those types.
    bag.Set("min", 90.0);
    bag.Set("max", std::int16_t{50});
    bag.Set("value", std::int32_t{200});
    bag.Set("style", std::int32_t{2});
    bag.Set("progresslook", std::int32_t{3});
    f.bar->ReadProperties(bag);
    const Xp_ProgressBar& b = *f.bar;
    EXPECT_EQ(b.MinNumber(), forms::Number(90.0));
    EXPECT_EQ(b.MaxNumber(), forms::Number(std::int16_t{50}));
    EXPECT_EQ(b.Min(), 90);
    EXPECT_EQ(b.Max(), 50);
    EXPECT_EQ(b.Value(), 200);
    EXPECT_EQ(b.Style(), 2);
    EXPECT_EQ(b.ProgressLook(), 3);
    for (int element = 0; element < 3; ++element) {
        EXPECT_EQ(b.Current(element), b.Pictures().Element(3, element));
    }
    // The look is the one property announced while reading.
    EXPECT_THAT(f.host.propertyChanges, ElementsAre("ProgressLook"));
    EXPECT_THAT(f.services.messageBoxCalls, IsEmpty());
    EXPECT_THAT(f.Take(), IsEmpty());
}

TEST(Xp_ProgressBarModel, AnInstanceSavedWithNothingComesBackGreen) {
    BarFixture f;
    f.Load(forms::PropertyBag());
    const Xp_ProgressBar& b = *f.bar;
    EXPECT_EQ(b.Min(), 0);
    EXPECT_EQ(b.Max(), 100);
    EXPECT_EQ(b.Value(), 0);
    EXPECT_EQ(b.Style(), 0);
    EXPECT_EQ(b.ProgressLook(), 0);
    EXPECT_EQ(b.Current(2), b.Pictures().Element(0, 2));
    EXPECT_EQ(b.Current(2)->Source(), "progress/master-2.png");
    EXPECT_THAT(f.host.propertyChanges, ElementsAre("ProgressLook"));
}

TEST(Xp_ProgressBarModel, MinAndMaxReadBackAsWholeNumbersHalvesToEven) {
    BarFixture f;
    forms::PropertyBag bag;
    bag.Set("min", 2.5);
    bag.Set("max", 3.5);
    // 2.5 lies between 2 and 3 and goes to the even 2, 3.5 to the even 4. A number too large for
    // 32 bits, as 1e12 below, is held to INT32_MAX.
    f.bar->ReadProperties(bag);
    EXPECT_EQ(f.bar->Min(), 2);
    EXPECT_EQ(f.bar->Max(), 4);
    bag.Set("max", 1e12);
    f.bar->ReadProperties(bag);
    EXPECT_EQ(f.bar->Max(), INT32_MAX);
}

TEST(Xp_ProgressBarModel, WritingLeavesOutDefaultsAndKeepsTheNumbersTypes) {
    BarFixture f;
    f.LoadSplashBar();
    forms::PropertyBag splash = f.host.Site().Save();
    EXPECT_EQ(splash.Entries().size(), 3u);  // with the extent's two keys
    EXPECT_EQ(splash.ReadInt32("progresslook", 0), 1);

    forms::PropertyBag bag;
    bag.Set("min", std::int16_t{5});
    bag.Set("max", 50.0);
    bag.Set("value", std::int32_t{7});
    bag.Set("style", std::int32_t{1});
    bag.Set("progresslook", std::int32_t{9});
    f.bar->ReadProperties(bag);
    forms::PropertyBag written;
    f.bar->WriteProperties(written);
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.Entries()) {
        keys.push_back(key);
    }
    EXPECT_THAT(keys, ElementsAre("min", "max", "value", "style", "progresslook"));
    // The bag's value must come back in the type it was given, 16-bit or double, and a look
    // outside the eight is saved as well.
    EXPECT_EQ(*written.Find("min"), forms::BagValue(std::int16_t{5}));
    EXPECT_EQ(*written.Find("max"), forms::BagValue(50.0));
    EXPECT_EQ(*written.Find("progresslook"), forms::BagValue(std::int32_t{9}));
}

// Min 0, Max 100, Value 50 on a filling bar, and one setter given a value.
struct Refusal {
    const char* what;
    std::function<void(Xp_ProgressBar&)> set;
    std::string_view message;
};

TEST(Xp_ProgressBarModel, ARefusedValueIsKeptOldWithAnErrorBoxAndNoNoticeOrPainting) {
    const Refusal refusals[] = {
        {"Value above Max", [](Xp_ProgressBar& b) { b.SetValue(101); },
         Xp_ProgressBar::kValueAboveMax},
        {"Value below Min", [](Xp_ProgressBar& b) { b.SetValue(-1); },
         Xp_ProgressBar::kValueBelowMin},
        // The test against Max comes before the test against 0.
        {"Min above Max", [](Xp_ProgressBar& b) { b.SetMin(200); }, Xp_ProgressBar::kMinAboveMax},
        {"Min below 0", [](Xp_ProgressBar& b) { b.SetMin(-1); }, Xp_ProgressBar::kMinBelowZero},
        {"Max below Min", [](Xp_ProgressBar& b) { b.SetMax(-1); }, Xp_ProgressBar::kMaxBelowMin},
    };
    // The texts are spelled out because the cases below compare the box with these same constants
    // and would pass after a change of wording.
    EXPECT_EQ(Xp_ProgressBar::kValueAboveMax, "Value can NOT be higher than Maximum !");
    EXPECT_EQ(Xp_ProgressBar::kValueBelowMin, "Value can NOT be smaller than minimum !");
    EXPECT_EQ(Xp_ProgressBar::kMinAboveMax, "Minimum can NOT be biger than maximum !");
    EXPECT_EQ(Xp_ProgressBar::kMinBelowZero, "Minimum can NOT be smaller then 0 !");
    EXPECT_EQ(Xp_ProgressBar::kMaxBelowMin, "Maximum can NOT be smaller than minimum !");
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        BarFixture f;
        f.LoadSplashBar();
        // Filling to 50 puts chunks on the surface, so a repaint or a restart would show in the
        // pixels. The changes recorded on the way are cleared, or the check for none would fail.
        f.Run(1, 50);
        f.host.propertyChanges.clear();
        const auto before = f.Pixels();
        refusal.set(*f.bar);
        ASSERT_EQ(f.services.messageBoxCalls.size(), 1u);
        const auto& box = f.services.messageBoxCalls[0];
        EXPECT_EQ(box.text, refusal.message);
        EXPECT_EQ(box.buttons, forms::MessageBoxes::kOk);
        EXPECT_EQ(box.icon, forms::MessageBoxes::kStop);
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(f.bar->Min(), 0);
        EXPECT_EQ(f.bar->Max(), 100);
        EXPECT_EQ(f.bar->Value(), 50);
        EXPECT_THAT(f.host.propertyChanges, IsEmpty());
        EXPECT_THAT(f.Take(), IsEmpty());
        // Take shows picture paintings; the pixels also show drawing of other kinds.
        EXPECT_EQ(f.Pixels(), before);
    }
}

TEST(Xp_ProgressBarModel, BoundsAreCheckedOnlyWhenTheyAreSet) {
    BarFixture f;
    f.LoadSplashBar();
    f.bar->SetValue(80);
    f.Take();
    f.host.propertyChanges.clear();
    f.bar->SetMax(50);  // below Value: taken, Value left as it is
    EXPECT_EQ(f.bar->Max(), 50);
    EXPECT_EQ(f.bar->Value(), 80);
    // Max goes back up first, because a Min of 90 above a Max of 50 would be refused.
    f.bar->SetMax(100);
    f.bar->SetMin(90);  // above Value: taken too
    EXPECT_EQ(f.bar->Min(), 90);
    EXPECT_EQ(f.bar->Value(), 80);
    f.bar->SetMax(90);  // Min = Max, from either side
    f.bar->SetMin(90);
    EXPECT_EQ(f.bar->Max(), 90);
    f.bar->SetStyle(2);
    f.bar->SetProgressLook(4);
    EXPECT_THAT(f.services.messageBoxCalls, IsEmpty());
    // Seven calls since the clear give seven notices; the second SetMin(90) changes nothing and is
    // still announced.
    EXPECT_THAT(f.host.propertyChanges,
                ElementsAre("Max", "Max", "Min", "Max", "Min", "Style", "ProgressLook"));
    // None of them paints.
    EXPECT_THAT(f.Take(), IsEmpty());
    EXPECT_EQ(f.bar->Current(0), f.bar->Pictures().Element(4, 0));
}

TEST(Xp_ProgressBarModel, ValueIsComparedWithTheBoundsAsTheyAreHeld) {
    BarFixture f;
    forms::PropertyBag bag;
    bag.Set("max", 50.5);  // reads back as 50
    f.Load(bag);
    // 51 is above the held 50.5, so it is refused and Value stays 0; 50 is below it and taken,
    // with no second box.
    f.bar->SetValue(51);
    EXPECT_EQ(f.bar->Value(), 0);
    ASSERT_EQ(f.services.messageBoxCalls.size(), 1u);
    EXPECT_EQ(f.services.messageBoxCalls[0].text, Xp_ProgressBar::kValueAboveMax);
    f.bar->SetValue(50);
    EXPECT_EQ(f.bar->Value(), 50);
    EXPECT_EQ(f.services.messageBoxCalls.size(), 1u);
}

TEST(Xp_ProgressBarModel, ALookOutsideTheEightIsKeptAndSavedButChangesNoPicture) {
    BarFixture f;
    f.LoadSplashBar();
    // Looks run from 0 to 7. With 8, and then with -1, the number is stored but the pictures of
    // look 1 stay.
    f.bar->SetProgressLook(8);
    EXPECT_EQ(f.bar->ProgressLook(), 8);
    EXPECT_EQ(f.bar->Current(2), f.bar->Pictures().Element(1, 2));
    EXPECT_EQ(f.host.Site().Save().ReadInt32("progresslook", 0), 8);
    f.bar->SetProgressLook(-1);
    EXPECT_EQ(f.bar->Current(2), f.bar->Pictures().Element(1, 2));
}

TEST(Xp_ProgressBarModel, ItTellsAccessibilityToolsItIsAProgressBarWithItsValue) {
    BarFixture f;
    f.LoadSplashBar();
    f.bar->SetValue(42);
    const auto described = f.bar->Describe();
    EXPECT_EQ(described.role, forms::CustomControl::Accessibility::Role::ProgressBar);
    EXPECT_EQ(described.value, "42");
}

TEST(Xp_ProgressBarModel, BarsLeaveNoObjectBehind) {
    const auto before = gdi::CountLiveObjects();
    {
        // The inner scope destroys the fixture before the second count; otherwise the bar's live
        // objects would be counted too. Inside it the fill, the moving block and a resize each get
        // their turn. The second run stops at 99, as Max would empty the bar.
        BarFixture f;
        f.LoadSplashBar();
        f.Run(1, 100);
        f.bar->SetStyle(1);
        f.Run(1, 99);
        f.host.Site().Resized(60, 20);
    }
    EXPECT_EQ(gdi::CountLiveObjects(), before);
}

}  // namespace
}  // namespace nomvex::controls
