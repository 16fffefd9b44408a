// An XpBs loaded from its window description on a headless container: the enabled key it
// has on the window is the button's own Enabled, from its first paint.

#include "ButtonFixture.h"

#include "platform/forms/description/WindowDescription.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace nomvex::controls {
namespace {

using gdi::RGB;
using test::ButtonFixture;

// A style-3 "Open File" button of the face colour RGB(200, 200, 200), with the enabled key
// and the bag's enabled as given (each left out when empty).
struct DescribedFixture : ButtonFixture {
    DescribedFixture(const std::string& key, const std::string& property) {
        const std::string text =
            "window w {\n"
            "    control B : XpBs {\n"
            "        place = 0, 0, 1215, 375\n"
            "        " +
            key +
            "\n"
            "        properties {\n"
            "            caption = \"Open File\"\n"
            "            buttonstyle = 3\n"
            "            backcolor = 0x00C8C8C8\n"
            "            " +
            property +
            "\n"
            "        }\n"
            "    }\n"
            "}\n";
        auto kinds = forms::ControlKinds::Standard();
        kinds.AddCustom("XpBs");
        auto description = forms::LoadWindowDescription(text, "w.form", kinds);
        EXPECT_TRUE(description) << description.Error().ToString();
        if (!description) {
            return;
        }
        forms::MemoryPictureLoader pictures;
        const auto made = host.Site().Load(*description.Value().Find("B"), "w.form", pictures);
        EXPECT_TRUE(made) << (made ? "" : made.Error().ToString());
        loaded = made.Ok();
    }

    bool SameImage(const gdi::Bitmap& other) {
        const auto& image = host.Surface().Image();
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                if (image.Value(x, y) != other.Value(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

    bool loaded = false;
};

TEST(XpBsDescribed, TheEnabledKeyIsTheButtonsOwnFromItsFirstPaint) {
    DescribedFixture enabled("", "");
    DescribedFixture byBag("", "enabled = false");
    ASSERT_TRUE(enabled.loaded && byBag.loaded);
    ASSERT_TRUE(enabled.button->Enabled());
    ASSERT_FALSE(byBag.button->Enabled());
    // The faces apart: the enabled face's white top edge, the disabled face flat to its edge.
    EXPECT_EQ(enabled.Pixel(2, 1), RGB(255, 255, 255));
    EXPECT_EQ(byBag.Pixel(40, 1), RGB(224, 224, 219));

    struct Case {
        const char* key;
        const char* property;
        bool enabled;
    };
    const Case cases[] = {
        {"enabled = false", "", false},
        {"enabled = false", "Enabled = false", false},
        {"enabled = true", "", true},
        {"enabled = true", "enabled = true", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.property);
        DescribedFixture f(c.key, c.property);
        ASSERT_TRUE(f.loaded);
        EXPECT_EQ(f.button->Enabled(), c.enabled);
        EXPECT_EQ(f.host.enabled, c.enabled);  // the window follows the control
        DescribedFixture& like = c.enabled ? enabled : byBag;
        EXPECT_TRUE(f.SameImage(like.host.Surface().Image()));
        // Painted as often as its like: no enabled face first and a disabled one after it.
        EXPECT_EQ(f.host.shows, like.host.shows);
        EXPECT_EQ(f.host.Site().Save().Has("enabled"), !c.enabled);

        f.host.Site().MouseDown(1, 0, 40, 12);
        f.host.Site().MouseUp(1, 0, 40, 12);
        EXPECT_EQ(f.host.EventNames().empty(), !c.enabled);
    }
}

}  // namespace
}  // namespace nomvex::controls
