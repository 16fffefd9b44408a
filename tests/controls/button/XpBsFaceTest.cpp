#include "ButtonFixture.h"

#include "controls/button/ColorHelpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace nomvex::controls {
namespace {

using gdi::RGB;
using test::ButtonFixture;

// A style-3 button of the stated colour on a headless container, with no caption so that
// the face alone shows.
struct FaceFixture : ButtonFixture {
    explicit FaceFixture(int w = 81, int h = 25) : ButtonFixture(w, h) {
        forms::PropertyBag bag;
        bag.WriteInt32("buttonstyle", 3, 0);
        bag.WriteText("caption", "", "x");
        bag.WriteColor("backcolor", RGB(200, 200, 200), 0);
        host.Site().Load(bag);
    }
};

TEST(XpBsFace, AtRestTheGradientEdgesAndOutlineHaveTheirShades) {
    FaceFixture f;
    const int mid = 40;
    // base = RGB(248, 248, 250); row i is base shaded by -i (step 25 / 25).
    EXPECT_EQ(f.Pixel(mid, 5), RGB(243, 243, 244));
    EXPECT_EQ(f.Pixel(mid, 12), RGB(236, 236, 235));
    EXPECT_EQ(f.Pixel(mid, 20), RGB(228, 228, 224));
    // Edge (2, 1)-(w-2, 1) is base + 16 (white); (2, h-2)-(w-2, h-2) is base - 48.
    EXPECT_EQ(f.Pixel(2, 1), RGB(255, 255, 255));
    EXPECT_EQ(f.Pixel(78, 1), RGB(255, 255, 255));
    EXPECT_EQ(f.Pixel(79, 1), RGB(64, 64, 64));  // the end point is left to the outline corner
    EXPECT_EQ(f.Pixel(mid, 23), RGB(200, 200, 188));
    // The outline and its four corner pixels are the 3D dark shadow.
    const gdi::COLORREF outline = RGB(64, 64, 64);
    for (const auto& [x, y] :
         {std::pair{0, 5}, {80, 12}, {mid, 0}, {mid, 24}, {1, 1}, {1, 23}, {79, 1}, {79, 23}}) {
        EXPECT_EQ(f.Pixel(x, y), outline) << x << "," << y;
    }
    // The other inner edges.
    EXPECT_EQ(f.Pixel(mid, 22), ShadeColor(RGB(248, 248, 250), -32));  // (1, h-3)
    EXPECT_EQ(f.Pixel(79, 12), ShadeColor(RGB(248, 248, 250), -36));   // (w-2, ...)
    EXPECT_EQ(f.Pixel(78, 12), ShadeColor(RGB(248, 248, 250), -24));   // (w-3, ...)
    EXPECT_EQ(f.Pixel(mid, 2), ShadeColor(RGB(248, 248, 250), 10));
    EXPECT_EQ(f.Pixel(1, 12), ShadeColor(RGB(248, 248, 250), -5));
    EXPECT_EQ(f.Pixel(2, 12), ShadeColor(RGB(248, 248, 250), -10));
}

TEST(XpBsFace, PressedTheGradientRunsUpward) {
    FaceFixture f;
    f.host.Site().MouseDown(1, 0, 10, 10);
    const int mid = 40;
    // base = RGB(216, 216, 209); step 15 / 25 = 0.6; row 5 is i = 20, shade -12.
    EXPECT_EQ(f.Pixel(mid, 5), RGB(204, 204, 196));
    EXPECT_EQ(f.Pixel(mid, 12), RGB(208, 208, 201));
    EXPECT_EQ(f.Pixel(mid, 20), RGB(213, 213, 206));
    EXPECT_EQ(f.Pixel(mid, 23), ShadeColor(RGB(216, 216, 209), 16));
    EXPECT_EQ(f.Pixel(mid, 1), ShadeColor(RGB(216, 216, 209), -32));
    EXPECT_EQ(f.Pixel(78, 12), RGB(216, 216, 209));  // (w-3, ...) is base itself
}

TEST(XpBsFace, HalvesRoundToEvenInTheGradient) {
    // At rest with h = 50 the step is 25 / 50 = 0.5: row i shades by -i / 2, halves to even.
    FaceFixture f(81, 50);
    const gdi::COLORREF base = RGB(248, 248, 250);
    for (const auto& [row, shade] :
         {std::pair{3, -2}, {4, -2}, {5, -2}, {7, -4}, {9, -4}, {11, -6}}) {
        EXPECT_EQ(f.Pixel(40, row), ShadeColor(base, shade)) << "row " << row;
    }
}

TEST(XpBsFace, DisabledIsFlat) {
    FaceFixture f;
    f.button->SetEnabled(false);
    EXPECT_EQ(f.Pixel(40, 12), RGB(224, 224, 219));
    EXPECT_EQ(f.Pixel(40, 1), RGB(224, 224, 219));  // no edges
    EXPECT_EQ(f.Pixel(0, 12), RGB(164, 164, 141));
    EXPECT_EQ(f.Pixel(1, 1), RGB(176, 176, 157));
    EXPECT_EQ(f.Pixel(79, 23), RGB(176, 176, 157));
}

TEST(XpBsFace, FocusAndHoverRings) {
    FaceFixture f;
    f.host.Site().EnterFocus();
    // The focus ring's frame (1, 2, w-1, h-2) and its top edge at +65.
    EXPECT_EQ(f.Pixel(2, 1), RGB(205, 235, 255));
    EXPECT_EQ(f.Pixel(40, 2), ShadeColor(RGB(140, 170, 230), 50));
    EXPECT_EQ(f.Pixel(1, 12), RGB(140, 170, 230));
    EXPECT_EQ(f.Pixel(2, 12), ShadeColor(RGB(140, 170, 230), 31));
    EXPECT_EQ(f.Pixel(40, 23), ShadeColor(RGB(140, 170, 230), -33));

    // Hot and focused: the hover ring is drawn over the focus ring.
    f.host.Site().MouseMove(0, 0, 10, 10);
    EXPECT_EQ(f.Pixel(2, 1), RGB(255, 243, 104));
    EXPECT_EQ(f.Pixel(1, 12), RGB(225, 153, 71));

    // Pressed: neither ring.
    f.host.Site().MouseDown(1, 0, 10, 10);
    EXPECT_EQ(f.Pixel(1, 12), ShadeColor(RGB(216, 216, 209), -32));
}

TEST(XpBsFace, WithoutDefaultColoursTheRingsFollowTheProperties) {
    FaceFixture f;
    f.button->SetXPDefaultColors(false);
    f.host.Site().MouseMove(0, 0, 10, 10);
    // XPColor_Hover is left at its default, the 3D-light system colour, RGB(212, 208, 200).
    const gdi::COLORREF light = RGB(212, 208, 200);
    EXPECT_EQ(f.Pixel(1, 12), light);
    EXPECT_EQ(f.Pixel(2, 1), ShadeColor(light, 90));
    EXPECT_EQ(f.Pixel(40, 23), ShadeColor(light, -40));
}

TEST(XpBsFace, TheRegionCutsThreePixelsAtEachCorner) {
    FaceFixture f;
    ASSERT_TRUE(f.host.region);
    const auto& region = *f.host.region;
    const int w = 81, h = 25;
    const std::pair<int, int> removed[] = {
        {0, 0},     {1, 0},     {0, 1},     {w - 1, 0},     {w - 2, 0},     {w - 1, 1},
        {0, h - 1}, {1, h - 1}, {0, h - 2}, {w - 1, h - 1}, {w - 2, h - 1}, {w - 1, h - 2}};
    for (const auto& [x, y] : removed) {
        EXPECT_FALSE(region.Contains(x, y)) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{2, 0}, {1, 1}, {0, 2}, {w - 3, 0}, {w - 2, 1}, {40, 12}}) {
        EXPECT_TRUE(region.Contains(x, y)) << x << "," << y;
    }
    int inside = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            inside += region.Contains(x, y);
        }
    }
    EXPECT_EQ(inside, w * h - 12);
}

TEST(XpBsFace, AStyleThreeButtonNeverShowsTheDottedFocusRectangle) {
    FaceFixture f;
    f.host.Site().EnterFocus();
    // (4, 4) is on the focus rectangle's corner; the face's gradient stays there.
    EXPECT_EQ(f.Pixel(4, 4), ShadeColor(RGB(248, 248, 250), -4));
}

// A ButtonStyle with no name keeps its number and is drawn as style 1 in every step, in
// every state and in design mode: no window region, and none of the other styles' faces.
TEST(XpBsStyles, AStyleWithoutANameIsDrawnAsStyleOne) {
    struct Render {
        std::vector<gdi::COLORREF> pixels;
        bool region;
    };
    const auto render = [](int style, bool userMode,
                           const std::function<void(ButtonFixture&)>& state) {
        ButtonFixture f;
        f.host.ambient.userMode = userMode;
        forms::PropertyBag bag;
        bag.WriteInt32("buttonstyle", style, -1);
        bag.WriteText("caption", "Open", "");
        f.host.Site().Load(bag);
        EXPECT_EQ(f.button->ButtonStyle(), style);
        state(f);
        Render r{{}, f.host.region.has_value()};
        for (int y = 0; y < 25; ++y) {
            for (int x = 0; x < 81; ++x) {
                r.pixels.push_back(f.Pixel(x, y));
            }
        }
        return r;
    };
    const std::pair<const char*, std::function<void(ButtonFixture&)>> states[] = {
        {"at rest", [](ButtonFixture&) {}},
        {"hot", [](ButtonFixture& f) { f.host.Site().MouseMove(0, 0, 10, 10); }},
        {"pressed", [](ButtonFixture& f) { f.host.Site().MouseDown(1, 0, 10, 10); }},
        {"focus", [](ButtonFixture& f) { f.host.Site().EnterFocus(); }},
        {"disabled", [](ButtonFixture& f) { f.button->SetEnabled(false); }},
    };
    for (const auto& [name, state] : states) {
        SCOPED_TRACE(name);
        const Render seven = render(7, true, state), one = render(1, true, state);
        EXPECT_EQ(seven.pixels, one.pixels);
        EXPECT_FALSE(seven.region);
        EXPECT_NE(seven.pixels, render(3, true, state).pixels);
    }
    EXPECT_NE(render(7, true, states[2].second).pixels, render(2, true, states[2].second).pixels);
    const auto rest = states[0].second;
    EXPECT_EQ(render(7, false, rest).pixels, render(1, false, rest).pixels);  // design mode
}

TEST(XpBsResize, ATinyButtonIsMadeTenPixelsEachWayAndPaintedAtThatSize) {
    FaceFixture f(5, 5);
    EXPECT_EQ(f.host.Surface().WidthPixels(), 10);
    EXPECT_EQ(f.host.Surface().HeightPixels(), 10);
    EXPECT_EQ(f.button->FocusRect(), (gdi::RECT{4, 4, 6, 6}));
    EXPECT_EQ(f.Pixel(9, 5), RGB(64, 64, 64));  // the outline at the new right edge
    EXPECT_FALSE(f.host.region->Contains(9, 0));
}

TEST(XpBsPaint, ARefreshLeavesNoObjectBehindButThePenItKeeps) {
    FaceFixture f;
    f.button->Refresh();
    const auto after = gdi::CountLiveObjects();
    f.host.Site().MouseMove(0, 0, 10, 10);
    f.host.Site().MouseDown(1, 0, 10, 10);
    f.host.Site().MouseUp(1, 0, 10, 10);
    f.button->SetEnabled(false);
    f.button->SetCaption("Open File");
    // One line pen and the one region stay, as before; brushes, work regions and older pens
    // are gone.
    EXPECT_EQ(gdi::CountLiveObjects(), after);
}

TEST(XpBsPaint, TearingTheButtonDownFreesItsPenAndRegion) {
    const auto before = gdi::CountLiveObjects();
    {
        FaceFixture f;
        f.button->SetCaption("Open File");
        f.host.Site().EnterFocus();
        f.host.Site().MouseMove(0, 0, 10, 10);
    }
    EXPECT_EQ(gdi::CountLiveObjects(), before);
}

}  // namespace
}  // namespace nomvex::controls
