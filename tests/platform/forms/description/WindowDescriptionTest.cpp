/*
 * Tests reading window descriptions from text and writing them back as text. The loader gives
 * either a description or an error with a file, a line and a message, and the tests call it with
 * the standard kinds plus two custom ones from Kinds(). One sample window serves both the reading
 * test and the round trip. The others cover numbers at the edges of a double, the property keys a
 * custom kind declares, and a table of malformed texts with the error each must give.
 */
#include "platform/forms/description/WindowDescription.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

namespace nomvex::forms {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The two custom kinds differ in one point. XpBs is added without keys, so its properties group
// takes any key; Gauge lists two, so a key outside them and the extent is refused. Tests that put
// made-up keys such as ratio in a bag need XpBs for that reason.
ControlKinds Kinds() {
    auto kinds = ControlKinds::Standard();
    kinds.AddCustom("XpBs");
    kinds.AddCustom("Gauge", std::vector<PropertyKey>{{"Caption"}, {"ProgressLook"}});
    return kinds;
}

// In a raw string the backslashes reach the loader as they stand, so \t, \" and \xE9 in Label1's
// caption are escapes of the description syntax, not of C++. Frame3 stands before Combo1, and
// mnufile before mnuexit, because a container must be described before the controls placed in it.
constexpr const char* kMainWindow = R"(# The main window, shortened.
window frmnomvex {
    caption = "Nomvex Pro v1 By Tarnwick"
    border = "fixed-single"
    max-button = false
    client-size = 6375, 5385
    start-position = "center-screen"
    icon = picture "icons/nomvex.ico"

    control Frame3 : frame {
        place = 120, 720, 3015, 735
        caption = "Harddrives and CD-drives"
        font { name = "Verdana" size = 8.25 charset = 162 }
    }
    control Combo1 : combobox in Frame3 {
        place = 120, 240, 2775, 315
        text = "*.jpg"
        items = "*.Jpg", "*.*"
        tab-index = 0
    }
    control Label1 : label {
        place = 120, 4440, 6135, 375
        fore-color = 0x8000000D
        transparent = true
        caption = "tab\there \"quoted\" \xE9"
    }
    control buttonopen : XpBs {
        place = 2520, 4920, 1215, 375
        properties {
            caption = "Open File"
            buttonstyle = 3
            enabled = false
            font { name = "MS Sans Serif" size = 8.25 }
            _extentx = 2143
        }
    }
    control mnufile : menu { caption = "&File" }
    control mnuexit : menu in mnufile { caption = "Exit The Program" shortcut = "Ctrl+E" }
}
)";

TEST(WindowDescription, ReadsTheWindowAndItsControlsInOrder) {
    const auto loaded = LoadWindowDescription(kMainWindow, "frmnomvex.form", Kinds());
    ASSERT_TRUE(loaded) << loaded.Error().ToString();
    const WindowDescription& window = loaded.Value();
    EXPECT_EQ(window.name, "frmnomvex");
    EXPECT_EQ(window.Get().Text("caption"), "Nomvex Pro v1 By Tarnwick");
    // The caller's default is the opposite of the written value, so a setting that was lost in
    // loading would show as true. The lookups of buttonstyle and enabled in the bag below work the
    // same way.
    EXPECT_FALSE(window.Get().Boolean("max-button", true));
    EXPECT_EQ(window.Get().SizeOf("client-size"), std::make_pair(6375, 5385));
    EXPECT_EQ(window.Get().Picture("icon"), "icons/nomvex.ico");

    // The controls form one flat list in the order of the text. A control inside another is not
    // nested under it but names it in container, as Combo1 does with Frame3.
    std::vector<std::string> names;
    for (const auto& control : window.controls) {
        names.push_back(control.name);
    }
    EXPECT_THAT(names,
                ElementsAre("Frame3", "Combo1", "Label1", "buttonopen", "mnufile", "mnuexit"));

    const auto* frame = window.Find("Frame3");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Get().PlaceOf(), (Place{120, 720, 3015, 735}));
    const auto font = frame->Get().Font();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name, "Verdana");
    EXPECT_EQ(font->size, 8.25);
    EXPECT_EQ(font->charset, 162);
    EXPECT_FALSE(font->bold);

    const auto* combo = window.Find("Combo1");
    EXPECT_EQ(combo->container, "Frame3");
    EXPECT_THAT(combo->Get().Texts("items"), ElementsAre("*.Jpg", "*.*"));

    EXPECT_EQ(window.Find("Label1")->Get().Color("fore-color", 0), 0x8000000Du);
    // Here the escapes are C++'s, so this is the decoded text: a real tab, plain quotes and the
    // single byte 0xE9. That byte alone is not valid UTF-8, and it must still come through
    // unchanged.
    EXPECT_EQ(window.Find("Label1")->Get().Text("caption"), "tab\there \"quoted\" \xE9");

    const auto* button = window.Find("buttonopen");
    EXPECT_TRUE(button->custom);
    EXPECT_FALSE(button->Get().Boolean("default"));  // a custom control's, false when left out
    // A custom control's own properties sit in a bag apart from settings such as place. Wrapping
    // the bag in Settings gives it the same typed lookups as the control itself.
    const Settings bag(button->Properties());
    EXPECT_EQ(bag.Text("caption"), "Open File");
    EXPECT_EQ(bag.Integer("buttonstyle", 2), 3);
    EXPECT_FALSE(bag.Boolean("enabled", true));
    EXPECT_EQ(bag.Font("font")->name, "MS Sans Serif");

    EXPECT_EQ(window.Find("mnuexit")->container, "mnufile");
}

// Compares the loaded values and not the two texts, so the sample's comment line and layout need
// not survive the writing.
TEST(WindowDescription, WritesTextThatReadsBackTheSame) {
    const auto first = LoadWindowDescription(kMainWindow, "a.form", Kinds());
    ASSERT_TRUE(first);
    const std::string written = WriteWindowDescription(first.Value());
    const auto second = LoadWindowDescription(written, "b.form", Kinds());
    ASSERT_TRUE(second) << second.Error().ToString() << "\n" << written;
    EXPECT_EQ(second.Value().settings, first.Value().settings);
    // The loop below indexes both lists by the size of the first, so a difference in size has to
    // stop the test here.
    ASSERT_EQ(second.Value().controls.size(), first.Value().controls.size());
    for (std::size_t i = 0; i < first.Value().controls.size(); ++i) {
        EXPECT_EQ(second.Value().controls[i].settings, first.Value().controls[i].settings);
        EXPECT_EQ(second.Value().controls[i].container, first.Value().controls[i].container);
    }
}

// Numbers a shortest-digits writer would put in exponent form, which the syntax lacks.
TEST(WindowDescription, WritesEveryNumberItReadsSoThatItReadsBackTheSame) {
    // The values cover both ends of the range and the awkward places between. The largest double
    // takes 309 digits before the point, and denorm_min has over 300 zeros after it.
    // 123456789012345678 lies where doubles are 16 apart, so it is held as 123456789012345680, and
    // that is the value which must return.
    const double values[] = {0.0000001,
                             -0.0000001,
                             1e22,
                             123456789012345678.0,
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             0.1,
                             8.25,
                             -0.0};
    for (const double value : values) {
        WindowDescription description{"w.form", "w", {}, {}};
        // Each number is written in two places. As a font's size it has a key that calls for a
        // number; as ratio in an XpBs bag it has no declared type, so the written text alone
        // decides how it is read.
        description.settings.settings.push_back(
            {"font", Group{{{"name", std::string("Tahoma"), 0}, {"size", value, 0}}}, 0});
        ControlDescription button{"B", "XpBs", "", 0, true, {}};
        button.settings.settings.push_back({"properties", Group{{{"ratio", value, 0}}}, 0});
        description.controls.push_back(button);

        const std::string written = WriteWindowDescription(description);
        const auto read = LoadWindowDescription(written, "w.form", Kinds());
        ASSERT_TRUE(read) << read.Error().ToString() << "\n" << written;
        EXPECT_EQ(read.Value().Get().Font()->size, value) << written;
        const Setting* ratio = read.Value().controls.at(0).Properties().Find("ratio");
        ASSERT_TRUE(ratio) << written;
        // A whole value such as 1e22 must be written so that it does not read back as an integer.
        // The check comes before std::get, which throws when the variant holds another type.
        ASSERT_TRUE(std::holds_alternative<double>(ratio->value)) << written;
        EXPECT_EQ(std::get<double>(ratio->value), value) << written;
        // Since -0.0 == 0.0, the comparison above would pass even if the minus sign were lost;
        // signbit tells the two apart.
        EXPECT_EQ(std::signbit(std::get<double>(ratio->value)), std::signbit(value)) << written;
    }
    // Written in plain digits, as the syntax has them.
    const auto read =
        LoadWindowDescription("window w { font { size = 0.0000001 } }", "w.form", Kinds());
    ASSERT_TRUE(read) << read.Error().ToString();
    EXPECT_EQ(read.Value().Get().Font()->size, 1e-7);
    const auto again =
        LoadWindowDescription(WriteWindowDescription(read.Value()), "w.form", Kinds());
    ASSERT_TRUE(again) << again.Error().ToString();
    EXPECT_EQ(again.Value().settings, read.Value().settings);

    // Beyond a double's range either way, a number is refused rather than read as infinity
    // or zero.
    for (const std::string& digits :
         {"1" + std::string(400, '0') + ".0", "0." + std::string(400, '0') + "1"}) {
        // A 1 with 400 zeros is 1e400, above the largest double of about 1.8e308; the other text
        // is 1e-401, below the smallest of about 4.9e-324. The size stands on the second line of
        // the text, which is the line the error must name.
        const auto refused = LoadWindowDescription("window w {\n font { size = " + digits + " }\n}",
                                                   "w.form", Kinds());
        ASSERT_FALSE(refused) << digits;
        EXPECT_EQ(refused.Error().line, 2);
        EXPECT_THAT(refused.Error().message, HasSubstr("is out of range"));
    }
}

// A kind given its keys takes them in any case, and the container's extent, and no other; a
// kind given none takes any key.
TEST(WindowDescription, ACustomControlsBagHoldsTheKeysItsKindGives) {
    const auto loaded = LoadWindowDescription(
        "window w {\n"
        " control G : Gauge {\n"
        "  properties { CAPTION = \"a\" progresslook = 2 _extentx = 2143 _ExtentY = 661 }\n"
        " }\n"
        " control B : XpBs { properties { anything = 1 } }\n"
        "}\n",
        "w.form", Kinds());
    ASSERT_TRUE(loaded) << loaded.Error().ToString();
    // Gauge was given two keys and its loaded kind has four: its own, folded to lower case and in
    // the order given, then the two for the extent. Only the extent keys are marked as kept for
    // round trips.
    const auto& keys = *loaded.Value().Find("G")->schema->properties;
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].key, "caption");
    EXPECT_FALSE(keys[1].keptForRoundTrips);
    EXPECT_EQ(keys[2].key, "_extentx");
    EXPECT_TRUE(keys[2].keptForRoundTrips);
    EXPECT_TRUE(keys[3].keptForRoundTrips);
}

TEST(WindowDescription, AMalformedDescriptionNamesItsLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        int line;
        // A part of the message, looked for with HasSubstr, so the wording around it can change
        // without touching the table.
        const char* says;
    };
    const Case cases[] = {
        {"", 1, "expected 'window'"},
        {"window w {\n caption = 12\n}", 2, "caption needs text, not an integer"},
        {"window w {\n\n back-color = 255\n}", 3, "needs a colour in hexadecimal"},
        {"window w {\n client-size = 1, 2, 3\n}", 2, "client-size needs a width and a height"},
        {"window w {\n border = \"round\"\n}", 2, "border is one of"},
        {"window w {\n colour = 0x1\n}", 2, "colour is not a setting of a window"},
        {"window w {\n caption = \"a\"\n caption = \"b\"\n}", 3, "caption is set twice"},
        {"window w {\n caption = \"open\n}", 2, "not closed"},
        {"window w {\n caption = Open\n}", 2, "texts go in quotes"},
        {"window w {\n control L : label {\n  place = 1, 2, 3\n }\n}", 3,
         "left, top, width and height"},
        {"window w {\n control L : lable {\n }\n}", 2, "no kind of control called lable"},
        {"window w {\n control A : label { }\n control A : label { }\n}", 3, "the name A is taken"},
        {"window w {\n control T : textbox in F { }\n control F : frame { }\n}", 2,
         "F must be described before"},
        {"window w {\n control T : textbox { }\n control M : menu in T { }\n}", 3,
         "a menu cannot be placed in a textbox"},
        {"window w {\n control L : label {\n  font { name = \"x\" size = \"big\" }\n }\n}", 3,
         "size needs a number"},
        {"window w {\n control B : XpBs {\n  properties { caption = \"a\" Caption = \"b\" }\n }\n}",
         3, "the property Caption is set twice"},
        {"window w {\n place = 99999999999\n}", 2, "does not fit in 32 bits"},
        {"window w {\n caption = \"a\"\n", 3, "the window is not closed with '}'"},
        {"window w { }\nwindow v { }", 2, "nothing may follow"},
        {"window w {\n items = 1, \"a\"\n}", 2, "one kind only"},
        {"window w {\n control B : XpBs {\n  enabled = false\n  properties {\n   caption = \"a\"\n"
         "   Enabled = true\n  }\n }\n}",
         6, "the property Enabled disagrees with enabled at line 3"},
        {"window w {\n control B : XpBs {\n  properties { enabled = 0 }\n  enabled = false\n }\n}",
         3, "the property enabled disagrees with enabled at line 4"},
        {"window w {\n control B : XpBs {\n  default = 1\n }\n}", 3, "default needs true or false"},
        {"window w {\n control L : label {\n  default = true\n }\n}", 3,
         "default is not a setting of a label"},
        {"window w {\n control G : Gauge {\n  properties {\n   caption = \"a\"\n"
         "   progreslook = 1\n  }\n }\n}",
         5, "progreslook is not a property of a Gauge"},
        {"window w {\n control G : Gauge {\n  properties { ButtonStyle = 3 }\n }\n}", 3,
         "ButtonStyle is not a property of a Gauge"},
        {"window w {\n control A : XpBs { default = true }\n control B : XpBs { default = false }\n"
         " control C : XpBs {\n  default = true\n }\n}",
         5, "only one control is the window's default button: A is at line 2"},
    };
    for (const auto& c : cases) {
        const auto loaded = LoadWindowDescription(c.text, "w.form", Kinds());
        // Error() below needs a load that failed, so a text that loads ends the test here; the
        // cases after it are then not tried.
        ASSERT_FALSE(loaded) << c.text;
        EXPECT_EQ(loaded.Error().file, "w.form");
        EXPECT_EQ(loaded.Error().line, c.line) << c.text << "\n" << loaded.Error().ToString();
        EXPECT_THAT(loaded.Error().message, HasSubstr(c.says)) << c.text;
    }
}

}  // namespace
}  // namespace nomvex::forms
