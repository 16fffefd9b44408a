/*
 * Checks the standard table of control kinds against the loader from both ends. The first test
 * goes from table to text: it writes each default as a setting in a small window and loads that
 * window again. The second goes from text to values: it loads controls with settings left out and
 * reads the defaults through the Settings views that Get() gives. Together they keep the defaults
 * in the table and the values a reader sees in step.
 */
#include "platform/forms/description/ControlKinds.h"
#include "platform/forms/description/DescriptionSyntax.h"
#include "platform/forms/description/WindowDescription.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace nomvex::forms {
namespace {

// A default that its own key would refuse cannot be read as that key's type.
TEST(ControlKinds, EveryDefaultIsAValueItsKeyTakes) {
    const ControlKinds kinds = ControlKinds::Standard();
    const auto loads = [&](const std::string& text, const std::string& what) {
        const auto loaded = LoadWindowDescription(text, "w.form", kinds);
        EXPECT_TRUE(loaded) << what << ": " << loaded.Error().ToString() << "\n" << text;
        return loaded;
    };
    // Counts the defaults tried, so that a table holding none fails at the end instead of passing
    // with nothing checked.
    int defaults = 0;
    for (const auto& key : *kinds.WindowKeys()) {
        if (!key.fallback) {
            continue;
        }
        ++defaults;
        const Group written{{{key.key, *key.fallback, 0}}};
        // The second argument of WriteSettings follows the nesting of the text around it: 1 inside
        // the window, 2 inside a control.
        const auto loaded = loads("window w {\n" + WriteSettings(written, 1) + "}\n", key.key);
        if (loaded) {
            EXPECT_EQ(loaded.Value().settings, written) << key.key;
        }
    }
    for (const auto& kind : kinds.All()) {
        for (const auto& key : kind->keys) {
            const std::string head = "window w {\n    control C : " + kind->kind + " {\n";
            const std::string tail = "    }\n}\n";
            if (key.fallback) {
                ++defaults;
                const Group written{{{key.key, *key.fallback, 0}}};
                const auto loaded =
                    loads(head + WriteSettings(written, 2) + tail, kind->kind + " " + key.key);
                // A failed load is already recorded by loads; this guard keeps Value() from being
                // asked of it, and the loop goes on to the next key.
                if (loaded) {
                    EXPECT_EQ(loaded.Value().controls.at(0).settings, written)
                        << kind->kind << " " << key.key;
                }
            }
            for (const auto& inner : key.keys) {
                if (!inner.fallback) {
                    continue;
                }
                ++defaults;
                // An inner key means nothing directly under the control, so its default is wrapped
                // in a group named by the outer key. Only the loading is checked here, not the
                // values read back.
                const Group written{{{key.key, Group{{{inner.key, *inner.fallback, 0}}}, 0}}};
                loads(head + WriteSettings(written, 2) + tail,
                      kind->kind + " " + key.key + " " + inner.key);
            }
        }
    }
    EXPECT_GT(defaults, 0);
}

// As the descriptions' guide gives them.
TEST(ControlKinds, WhatADescriptionLeavesOutIsItsKindsDefault) {
    // The kinds are a temporary, gone once this statement ends. The defaults read below must
    // therefore not depend on that object still being there.
    const auto loaded = LoadWindowDescription(R"(window w {
    control Files : filelist { }
    control Jpegs : filelist { pattern = "*.jpg" }
    control L : label { }
    control T : timer { }
    control Bar : toolbar { button { } }
})",
                                              "w.form", ControlKinds::Standard());
    ASSERT_TRUE(loaded) << loaded.Error().ToString();
    const WindowDescription& window = loaded.Value();

    const Settings w = window.Get();
    EXPECT_EQ(w.Text("border"), "sizable");
    EXPECT_EQ(w.Text("start-position"), "default");
    EXPECT_TRUE(w.Boolean("control-box"));
    EXPECT_TRUE(w.Boolean("show-in-taskbar"));
    EXPECT_EQ(w.SizeOf("client-size"), std::make_pair(4800, 3600));
    EXPECT_EQ(w.Color("back-color"), 0x8000000Fu);
    EXPECT_FALSE(w.Has("client-size"));  // a default is not written

    EXPECT_EQ(window.Find("Files")->Get().Text("pattern"), "*.*");
    EXPECT_EQ(window.Find("Jpegs")->Get().Text("pattern"), "*.jpg");
    const Settings label = window.Find("L")->Get();
    EXPECT_EQ(label.Text("caption"), "");
    EXPECT_EQ(label.Text("border"), "none");
    EXPECT_EQ(label.Text("alignment"), "left");
    EXPECT_TRUE(label.Boolean("word-wrap"));
    EXPECT_FALSE(label.Boolean("transparent"));
    EXPECT_TRUE(label.Boolean("enabled"));
    EXPECT_TRUE(label.Boolean("visible"));
    EXPECT_TRUE(label.Boolean("tab-stop"));
    // A caller's own default stands before the kind's.
    EXPECT_EQ(label.Text("border", "single"), "single");
    const Settings timer = window.Find("T")->Get();
    EXPECT_TRUE(timer.Boolean("enabled"));
    EXPECT_EQ(timer.Integer("interval"), 0);
    // The empty button { } still counts as one group, and its view finds defaults among the inner
    // keys of button, one level below the toolbar's own keys.
    const auto buttons = window.Find("Bar")->Get().EachGroup("button");
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(buttons[0].Boolean("enabled"));
    EXPECT_EQ(buttons[0].Text("tooltip"), "");

    // A description made in code knows no kind, and so no defaults.
    ControlDescription bare{"F", "filelist", "", 0, false, {}};
    EXPECT_EQ(bare.Get().Text("pattern"), "");
}

}  // namespace
}  // namespace nomvex::forms
