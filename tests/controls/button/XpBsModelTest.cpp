/*
 * Checks the button as a set of properties: the values it starts with, what its setters store,
 * announce and repaint, and how it is saved to a property bag and loaded back. The host records
 * notices, repaints, access keys and the window region, and the tests read those beside the
 * button's own getters. Tests that touch the whole set walk the button's property table instead of
 * naming properties one by one, so a row added there is exercised too. A new instance and one
 * loaded from a bag do not start alike, which is why both ways in are tested.
 */
#include "ButtonFixture.h"

#include "base/NameFolding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace nomvex::controls {
namespace {

using test::ButtonFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Row = forms::PropertyTable<XpBs>::Row;

// The rows that are written, in the writing order.
const std::vector<const Row*>& WrittenRows() {
    return XpBs::Properties().Writing();
}

// A value other than the row's default, in the kind of value the bag keeps it as. Integers
// become 7, which no style, picture place or picture size has as a name.
forms::BagValue Another(const Row& row, const XpBs& button) {
    // The default is asked of a button, not taken as a constant, because a row may work it out
    // from the instance.
    const forms::BagValue fallback = row.Default(button);
    switch (row.kind) {
        case forms::BagKind::Text:
            return std::get<std::string>(fallback) + "~";
        case forms::BagKind::Int16:
            // A default that is already 7 gets 8, so the result differs either way. The
            // conditional yields an int, and the cast puts it back into the 16-bit kind the bag
            // expects for this row.
            return static_cast<std::int16_t>(std::get<std::int16_t>(fallback) == 7 ? 8 : 7);
        case forms::BagKind::Int32:
            return std::get<std::int32_t>(fallback) == 7 ? 8 : 7;
        case forms::BagKind::Bool:
            return !std::get<bool>(fallback);
        case forms::BagKind::Color:
            return forms::ColorValue{0x00123456};
        case forms::BagKind::Picture:
            return forms::Picture::FromBitmap(gdi::CreateBitmap(20, 10, 1, 32, nullptr));
        case forms::BagKind::Font:
            return forms::FontDescription{"Tahoma", 12, true, true, false, false, 700, 162};
        case forms::BagKind::Number:
            // There is no substitute value for this kind, so a row that uses it falls through to
            // the failure below instead of passing untested.
            break;
    }
    // ADD_FAILURE records the failure and lets the function run on, so a value still has to be
    // returned.
    ADD_FAILURE() << "no other value for " << row.key;
    return fallback;
}

TEST(XpBsModel, ANewInstanceHasTheDocumentedValues) {
    ButtonFixture f;
    f.host.Site().InitNew();
    const XpBs& b = *f.button;
    EXPECT_EQ(b.Caption(), "XpBs1");
    EXPECT_EQ(b.ButtonStyle(), 2);
    EXPECT_EQ(b.PicturePosition(), 1);
    // The shown picture is null, while the hover and normal pictures are objects from the start.
    // Code that reads them must not treat the three alike.
    EXPECT_EQ(b.Picture(), nullptr);  // nothing shown
    ASSERT_NE(b.PictureHover(), nullptr);
    EXPECT_EQ(b.PictureHover()->GetType(), forms::Picture::Type::None);
    ASSERT_NE(b.NormalPicture(), nullptr);
    EXPECT_EQ(b.PictureWidth(), 32);
    EXPECT_EQ(b.PictureHeight(), 32);
    EXPECT_EQ(b.PictureSize(), 1);
    // Zero here, but 32 for a button loaded from a bag that lacks the key.
    EXPECT_EQ(b.OriginalPicSizeW(), 0);
    EXPECT_EQ(b.OriginalPicSizeH(), 0);
    EXPECT_TRUE(b.Enabled());
    EXPECT_EQ(b.Font().Name(), "MS Sans Serif");
    EXPECT_EQ(b.MousePointer(), 0);
    EXPECT_TRUE(b.ShowFocusRect());
    EXPECT_EQ(b.URL(), "");
    EXPECT_EQ(b.XPColor_Pressed(), 0x80000014u);
    EXPECT_EQ(b.XPColor_Hover(), 0x80000016u);
    EXPECT_TRUE(b.XPDefaultColors());
    EXPECT_EQ(b.BackColor(), 0x8000000Fu);
    EXPECT_EQ(b.ForeColor(), 0x80000012u);
    EXPECT_EQ(b.SoundOver(), ".\\resources\\over.wav");
    EXPECT_EQ(b.SoundClick(), ".\\resources\\click.wav");
    EXPECT_FALSE(b.DefCurHand());
    EXPECT_FALSE(b.XPShowBorderAlways());
    EXPECT_EQ(b.MaskColor(), 0u);
    EXPECT_FALSE(b.TransparentBG());
    EXPECT_EQ(b.BEVEL(), 1);
    EXPECT_EQ(b.BEVELDEPTH(), 8);
    EXPECT_EQ(b.hwnd(), static_cast<std::int32_t>(f.host.Hwnd()));
    EXPECT_EQ(b.version(), "030102-15");

    // Its bag holds no caption until the caption changes.
    forms::PropertyBag bag;
    f.button->WriteProperties(bag);
    EXPECT_FALSE(bag.Has("Caption"));
    f.button->SetCaption("Go");
    // A second bag, so that the caption read from it can only come from the second write.
    forms::PropertyBag changed;
    f.button->WriteProperties(changed);
    EXPECT_EQ(changed.ReadText("caption", ""), "Go");
}

TEST(XpBsModel, SettersStoreNotifyAndRepaintInTheirOrder) {
    ButtonFixture f;
    f.host.Site().InitNew();
    // Transparency is switched on first so that the style change has something to switch off. The
    // setter then sends its own notice followed by the one for TransparentBG.
    f.button->SetTransparentBG(true);
    f.host.propertyChanges.clear();
    const int shows = f.host.shows;

    f.button->SetButtonStyle(3);
    EXPECT_THAT(f.host.propertyChanges, ElementsAre("ButtonStyle", "TransparentBG"));
    EXPECT_FALSE(f.button->TransparentBG());
    EXPECT_TRUE(f.host.region);  // the resize handling ran and shaped the window
    EXPECT_GT(f.host.shows, shows);

    // Colours of hover and focus are stored without a repaint.
    const int before = f.host.shows;
    f.host.propertyChanges.clear();
    f.button->SetXPColor_Hover(0x000000FF);
    f.button->SetXPColor_Pressed(0x0000FF00);
    f.button->SetXPDefaultColors(false);
    f.button->SetURL("https://example.org");
    f.button->SetSoundOver("a.wav");
    f.button->SetDefCurHand(true);
    f.button->SetPictureHover(nullptr);
    EXPECT_EQ(f.host.shows, before);
    EXPECT_THAT(f.host.propertyChanges,
                ElementsAre("XPColor_Hover", "XPColor_Pressed", "XPDefaultColors", "URL",
                            "SoundOver", "DefCurHand", "PictureHover"));

    f.button->SetVersion("anything");
    EXPECT_EQ(f.button->version(), "030102-15");
    // The seven notices are those of the seven setters above; setting the version adds none and
    // leaves its text as it was.
    EXPECT_EQ(f.host.propertyChanges.size(), 7u);  // version sends nothing

    // A doubled ampersand is a literal one and is skipped, so the key comes from the single one
    // before J and is reported in lower case. The next caption has just the doubled one and
    // therefore no key.
    f.button->SetCaption("Tom && &Jerry");
    EXPECT_EQ(f.host.accessKeys, "j");
    f.button->SetCaption("Save && Exit");
    EXPECT_EQ(f.host.accessKeys, "");

    f.button->SetBackColor(0x00C8C8C8);
    // The colour reaches the drawing surface too, not just the button's own property.
    EXPECT_EQ(f.host.Surface().BackColor(), 0x00C8C8C8u);
    f.button->SetEnabled(false);
    EXPECT_FALSE(f.host.enabled);
}

TEST(XpBsModel, MousePointerOutsideSixteenBitsIsRefusedWithNothingChanged) {
    ButtonFixture f;
    f.host.Site().InitNew();
    EXPECT_TRUE(f.button->SetMousePointer(99));
    EXPECT_EQ(f.host.pointerShape, 99);
    f.host.propertyChanges.clear();
    // The accepted range is -32768 to 32767. These two values lie one step outside it at either
    // end; the setter returns false, keeps 99 and sends no notice. The last line shows that the
    // lower limit itself is accepted.
    EXPECT_FALSE(f.button->SetMousePointer(32768));
    EXPECT_FALSE(f.button->SetMousePointer(-32769));
    EXPECT_EQ(f.button->MousePointer(), 99);
    EXPECT_THAT(f.host.propertyChanges, IsEmpty());
    EXPECT_TRUE(f.button->SetMousePointer(-32768));
}

TEST(XpBsModel, PictureSizesFollowTheChosenRule) {
    ButtonFixture f;
    f.host.Site().InitNew();
    // A 48 x 48-pixel picture reports 1270 x 1270 HIMETRIC.
    const auto picture = forms::Picture::FromBitmap(gdi::CreateBitmap(48, 48, 1, 32, nullptr));

    // Size 2 means the picture's own size. Without a picture it falls back to 32 x 32.
    f.button->SetPictureSize(2);  // no picture yet
    EXPECT_EQ(f.button->PictureWidth(), 32);
    EXPECT_EQ(f.button->PictureHeight(), 32);

    f.button->SetPictureSize(0);
    f.button->SetPicture(picture);
    // Size 0 fixed the width at 16, and assigning a 48-pixel picture leaves that alone; just the
    // original size follows the picture.
    EXPECT_EQ(f.button->PictureWidth(), 16);  // kept
    // At 96 pixels an inch, 48 pixels are half an inch, or 1270 HIMETRIC at 2540 an inch, and
    // converting back has to give 48 again.
    EXPECT_EQ(f.button->OriginalPicSizeW(), 48);
    EXPECT_EQ(f.button->OriginalPicSizeH(), 48);

    f.button->SetPictureSize(2);
    EXPECT_EQ(f.button->PictureWidth(), 48);
    f.button->SetPictureSize(5);
    EXPECT_EQ(f.button->PictureWidth(), 48);  // other values change nothing
    EXPECT_EQ(f.button->PictureSize(), 5);

    // Back to the rule that follows the picture, so that removing it shows an effect: the width
    // falls from 48 to 32, and the original size goes to 32 as well.
    f.button->SetPictureSize(2);
    f.button->SetPicture(nullptr);
    EXPECT_EQ(f.button->PictureWidth(), 32);
    EXPECT_EQ(f.button->OriginalPicSizeW(), 32);
    EXPECT_EQ(f.button->Picture(), nullptr);
    EXPECT_EQ(f.button->NormalPicture(), nullptr);
}

TEST(XpBsModel, AnAssignedFontIsCopiedNotKept) {
    ButtonFixture f;
    f.host.Site().InitNew();
    forms::FontObject given(forms::FontDescription{"Tahoma", 12, true});
    // Weight and character set are set apart from bold so that the checks below can tell what is
    // copied. Bold is, and gives a weight of 700 instead of the 800 set here.
    given.SetWeight(800);
    given.SetCharset(162);
    f.host.propertyChanges.clear();
    f.button->SetFont(given);
    EXPECT_THAT(f.host.propertyChanges, ElementsAre("Font"));
    EXPECT_EQ(f.host.Surface().Font().name, "Tahoma");
    EXPECT_EQ(f.host.Surface().Font().size, 12);
    EXPECT_TRUE(f.host.Surface().Font().bold);
    EXPECT_EQ(f.button->Font().Charset(), 1);  // weight and character set are not copied
    EXPECT_EQ(f.button->Font().Weight(), 700);

    // Renaming the given font afterwards must not reach the button, which holds its own copy.
    given.SetName("Verdana");  // the given object is not kept
    EXPECT_EQ(f.button->Font().Name(), "Tahoma");
}

TEST(XpBsModel, SavingAndLoadingGiveTheSameBag) {
    ButtonFixture f;
    f.LoadOpenFileButton();
    f.button->SetURL("mailto:someone@example.org");
    // The default is 1, so 3 is certain to be written and can be checked after loading.
    f.button->SetBEVEL(3);
    const forms::PropertyBag saved = f.host.Site().Save();
    // Defaults are left out, names are lower case.
    EXPECT_EQ(saved.ReadText("caption", ""), "Open File");
    EXPECT_FALSE(saved.Has("PicturePosition"));
    EXPECT_FALSE(saved.Has("XPDefaultColors"));
    for (const auto& [name, value] : saved.Entries()) {
        for (const char c : name) {
            EXPECT_FALSE(c >= 'A' && c <= 'Z') << name;
        }
    }

    ButtonFixture g;
    g.host.Site().Load(saved);
    // Loading a saved bag and saving again must give an equal bag, so repeated saves never drift.
    EXPECT_EQ(g.host.Site().Save(), saved);
    EXPECT_EQ(g.button->BEVEL(), 3);
    EXPECT_EQ(g.button->ButtonStyle(), 3);
}

TEST(XpBsModel, EveryPropertyRoundTripsThroughTheBagInTheDocumentedOrder) {
    // Loaded from an empty bag, every value is its default: nothing is saved but the extent.
    ButtonFixture empty;
    empty.host.Site().Load(forms::PropertyBag());
    const forms::PropertyBag none = empty.host.Site().Save();
    // The two entries are the horizontal and vertical extent, which are saved whatever the
    // properties hold.
    ASSERT_EQ(none.Entries().size(), 2u);
    EXPECT_TRUE(none.Has("_extentx"));

    forms::PropertyBag bag;
    for (const Row* row : WrittenRows()) {
        // Every written key gets a value that differs from its default. With a default it would be
        // left out on saving, and a property that failed to load would go unnoticed.
        bag.Set(row->key, Another(*row, *empty.button));
    }
    ButtonFixture f;
    f.host.Site().Load(bag);
    const forms::PropertyBag saved = f.host.Site().Save();
    std::vector<std::string> keys;
    for (const auto& [key, value] : saved.Entries()) {
        keys.push_back(key);
        // The extents were never put into the source bag, so there is nothing to compare them with
        // and the lookup is skipped for them.
        if (!key.starts_with("_extent")) {
            EXPECT_EQ(value, *bag.Find(key)) << key;
        }
    }
    EXPECT_THAT(
        keys,
        ElementsAre("caption", "pictureposition", "buttonstyle", "picture", "picturewidth",
                    "pictureheight", "picturesize", "originalpicsizew", "originalpicsizeh",
                    "picturehover", "enabled", "font", "mouseicon", "mousepointer", "showfocusrect",
                    "url", "xpcolor_pressed", "xpcolor_hover", "xpdefaultcolors", "backcolor",
                    "forecolor", "soundover", "soundclick", "defcurhand", "xpshowborderalways",
                    "maskcolor", "transparentbg", "bevel", "beveldepth", "_extentx", "_extenty"));
    // A style, a picture place and a picture size without a name keep their numbers.
    EXPECT_EQ(f.button->ButtonStyle(), 7);
    // Number 7 is no known place or size, yet it is stored unchanged and not clamped or replaced.
    EXPECT_EQ(f.button->PicturePosition(), 7);
    EXPECT_EQ(f.button->PictureSize(), 7);
    // Both the shown and the normal picture, and both fonts, come from one key each.
    EXPECT_EQ(f.button->NormalPicture(), f.button->Picture());
    EXPECT_EQ(f.button->Font().Name(), "Tahoma");
    EXPECT_EQ(f.host.Surface().Font().name, "Tahoma");
}

// A key read into two places stands twice: the colours (field, then surface), the font
// (surface, then g_Font) and the picture (shown, then normal).
TEST(XpBsModel, TheBagIsReadAndWrittenInTheDocumentedOrders) {
    std::vector<std::string> read;
    for (const auto& row : XpBs::Properties().Rows()) {
        // Keys are folded to lower case before comparing, so the table may spell them in mixed
        // case without affecting the order being checked.
        read.push_back(base::FoldAscii(row.key));
    }
    EXPECT_THAT(read, ElementsAre("backcolor", "backcolor", "forecolor", "forecolor",
                                  "showfocusrect", "caption", "pictureposition", "buttonstyle",
                                  "picture", "picturewidth", "pictureheight", "picturesize",
                                  "originalpicsizew", "originalpicsizeh", "font", "font",
                                  "picturehover", "picture", "mouseicon", "enabled", "mousepointer",
                                  "url", "xpcolor_pressed", "xpcolor_hover", "xpdefaultcolors",
                                  "soundover", "soundclick", "defcurhand", "xpshowborderalways",
                                  "maskcolor", "transparentbg", "bevel", "beveldepth"));
    std::vector<std::string> written;
    // Reading takes 33 rows and writing 29: the four keys that are read into two places are
    // written once each.
    for (const Row* row : WrittenRows()) {
        written.push_back(base::FoldAscii(row->key));
    }
    EXPECT_THAT(
        written,
        ElementsAre("caption", "pictureposition", "buttonstyle", "picture", "picturewidth",
                    "pictureheight", "picturesize", "originalpicsizew", "originalpicsizeh",
                    "picturehover", "enabled", "font", "mouseicon", "mousepointer", "showfocusrect",
                    "url", "xpcolor_pressed", "xpcolor_hover", "xpdefaultcolors", "backcolor",
                    "forecolor", "soundover", "soundclick", "defcurhand", "xpshowborderalways",
                    "maskcolor", "transparentbg", "bevel", "beveldepth"));
}

TEST(XpBsModel, LoadingAShortBagKeepsTheDefaultsAndRecomputesNothing) {
    ButtonFixture f;
    forms::PropertyBag bag;
    bag.WriteText("caption", "&Open", "");
    // The last argument is the default to compare with. As 3 differs from 0, the entry is kept in
    // the bag.
    bag.WriteInt32("buttonstyle", 3, 0);
    bag.WriteInt32("picturesize", 2, 0);  // not applied while loading
    f.host.Site().Load(bag);
    const XpBs& b = *f.button;
    EXPECT_TRUE(b.ShowFocusRect());
    EXPECT_TRUE(b.XPDefaultColors());
    EXPECT_EQ(b.BEVEL(), 1);
    EXPECT_EQ(b.BEVELDEPTH(), 8);
    EXPECT_EQ(b.SoundOver(), ".\\resources\\over.wav");
    EXPECT_EQ(b.SoundClick(), ".\\resources\\click.wav");
    // The missing key gives 32, not the 0 of a new instance. The size is read as stored and not
    // worked out from the picture size of 2.
    EXPECT_EQ(b.OriginalPicSizeW(), 32);
    EXPECT_EQ(b.PictureWidth(), 32);
    // The access key is taken from the loaded caption, although no caption notice is sent.
    EXPECT_EQ(f.host.accessKeys, "o");
    EXPECT_TRUE(f.host.region);  // the resize handling ran for style 3
    // Only the pointer icon goes through its setter, with its notice.
    EXPECT_THAT(f.host.propertyChanges, ElementsAre("MouseIcon"));
}

}  // namespace
}  // namespace nomvex::controls
