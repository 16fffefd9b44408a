// The styles other than 3: the tinted face of style 2, the edges, bevels and default frame
// of styles 0 and 1, the borderless style 4, and the container's picture behind a
// transparent button.

#include "ButtonFixture.h"

#include "controls/button/ColorHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace nomvex::controls {
namespace {

using gdi::COLORREF;
using gdi::RGB;
using test::ButtonFixture;

// The fixed table's colours, from their definition.
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kLight = RGB(255, 255, 255);
constexpr COLORREF kFace = RGB(200, 200, 200);  // the buttons' BackColor here

// A highlight colour of the system's own for one test; the fixed table comes back after.
class HighlightScope {
public:
    explicit HighlightScope(COLORREF highlight) {
        auto table = gdi::DefaultSysColorTable();
        table[gdi::COLOR_HIGHLIGHT] = highlight;
        gdi::ReplaceSysColorTable(table);
    }
    ~HighlightScope() { gdi::ReplaceSysColorTable(gdi::DefaultSysColorTable()); }
    HighlightScope(const HighlightScope&) = delete;
    HighlightScope& operator=(const HighlightScope&) = delete;
};

// An 81 x 25 button of the style and face colour RGB(200, 200, 200), without a caption so
// that the face alone shows, loaded with whatever more the test puts in its bag. The pointer
// is over it until a test moves it away.
struct StyleFixture : ButtonFixture {
    explicit StyleFixture(int style, const std::function<void(forms::PropertyBag&)>& more = nullptr,
                          bool designMode = false) {
        host.ambient.userMode = !designMode;
        forms::PropertyBag bag;
        bag.WriteInt32("buttonstyle", style, -1);
        bag.WriteText("caption", "", "x");
        bag.WriteColor("backcolor", kFace, 0);
        if (more) {
            more(bag);
        }
        host.Site().Load(bag);
        services.windowUnderPointer = host.Hwnd();
    }
    void Hover() { host.Site().MouseMove(0, 0, 40, 12); }
    void Press() { host.Site().MouseDown(1, 0, 40, 12); }
    void Leave() {
        services.windowUnderPointer = 0;
        services.timers.Advance(10);
    }
};

// ---- Style 2 -----------------------------------------------------------------------------

TEST(XpBsTinted, HotAndPressedFacesComeFromTheHighlightColour) {
    struct Case {
        COLORREF highlight, hover, pressed;
    };
    // Hover: highlight + (171, 154, 108); pressed: + (156, 139, 108); each channel at most 255.
    const Case cases[] = {
        {RGB(49, 106, 197), RGB(220, 255, 255), RGB(205, 245, 255)},
        {RGB(10, 36, 106), RGB(181, 190, 214), RGB(166, 175, 214)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.highlight);
        HighlightScope scope(c.highlight);
        StyleFixture f(2);
        EXPECT_EQ(f.Pixel(40, 12), kFace);
        EXPECT_EQ(f.Pixel(0, 12), kFace);  // no frame at rest
        f.Hover();
        EXPECT_EQ(f.Pixel(40, 12), c.hover);
        // The colour stays in the surface for the next paint's clear.
        EXPECT_EQ(f.host.Surface().BackColor(), c.hover);
        f.Press();
        EXPECT_EQ(f.Pixel(40, 12), c.pressed);
        EXPECT_EQ(f.host.Surface().BackColor(), c.pressed);
        f.host.Site().MouseUp(1, 0, 40, 12);
        f.Leave();
        EXPECT_EQ(f.Pixel(40, 12), kFace);
        EXPECT_EQ(f.host.Surface().BackColor(), kFace);
        // Pressed by a button whose pointer is not over it (the space key makes it hot).
        f.Press();
        EXPECT_EQ(f.Pixel(40, 12), c.pressed);
    }
}

TEST(XpBsTinted, WithoutDefaultColoursTheFacesAreTheProperties) {
    StyleFixture f(2, [](forms::PropertyBag& bag) {
        bag.WriteBool("xpdefaultcolors", false, true);
        bag.WriteColor("xpcolor_pressed", RGB(1, 2, 3), 0);
    });
    f.Hover();
    // XPColor_Hover at its default, the 3D-light system colour, resolved by the surface.
    EXPECT_EQ(f.Pixel(40, 12), RGB(212, 208, 200));
    f.Press();
    EXPECT_EQ(f.Pixel(40, 12), RGB(1, 2, 3));
}

TEST(XpBsTinted, TheFrameIsTheCaptionColourWhileHotOrAskedForAlways) {
    const COLORREF blue = RGB(0, 0, 255);
    struct Case {
        const char* title;
        bool always, design;
        std::function<void(StyleFixture&)> act;
        bool frame;
    };
    const Case cases[] = {
        {"at rest", false, false, [](StyleFixture&) {}, false},
        {"at rest, always", true, false, [](StyleFixture&) {}, true},
        {"hot", false, false, [](StyleFixture& f) { f.Hover(); }, true},
        {"pressed and hot", false, false,
         [](StyleFixture& f) {
             f.Hover();
             f.Press();
         },
         true},
        {"pressed, not hot", false, false, [](StyleFixture& f) { f.Press(); }, false},
        {"pressed, not hot, always", true, false, [](StyleFixture& f) { f.Press(); }, true},
        {"design, always", true, true, [](StyleFixture&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        StyleFixture f(
            2,
            [&](forms::PropertyBag& bag) {
                bag.WriteColor("forecolor", blue, 0);
                bag.WriteBool("xpshowborderalways", c.always, false);
            },
            c.design);
        c.act(f);
        const COLORREF inside = f.Pixel(40, 12);
        for (const auto& [x, y] : {std::pair{0, 0}, {40, 0}, {80, 12}, {80, 24}, {0, 24}}) {
            EXPECT_EQ(f.Pixel(x, y), c.frame ? blue : inside) << x << "," << y;
        }
        EXPECT_EQ(f.Pixel(1, 1), inside);  // one pixel wide
    }
}

// ---- Styles 0 and 1 ------------------------------------------------------------------------

enum class Edge { None, Raised, Sunken };

// The one-pixel edges as probes: the top row, left column, bottom row and right column, then
// the column and row inside the right and bottom edges, where the default frame puts its
// second shadow line. The default frame is drawn over the edge, with light top and left.
std::vector<COLORREF> Expected(Edge edge, bool defaultFrame) {
    std::vector<COLORREF> probes;
    switch (edge) {
        case Edge::None:
            probes = {kFace, kFace, kFace, kFace};
            break;
        case Edge::Raised:
            probes = {kLight, kLight, kShadow, kShadow};
            break;
        case Edge::Sunken:
            probes = {kShadow, kShadow, kLight, kLight};
            break;
    }
    probes.push_back(kFace);
    probes.push_back(kFace);
    if (defaultFrame) {
        probes[0] = probes[1] = kLight;
        probes[4] = probes[5] = kShadow;
    }
    return probes;
}
std::vector<COLORREF> Probes(ButtonFixture& f) {
    return {f.Pixel(40, 0),  f.Pixel(0, 12),  f.Pixel(40, 24),
            f.Pixel(80, 12), f.Pixel(79, 12), f.Pixel(40, 23)};
}

TEST(XpBsBevelled, EdgesAndDefaultFrameFollowTheStateTheStyleAndTheDefaultKey) {
    struct Case {
        const char* title;
        int style;
        bool isDefault, design;
        std::function<void(StyleFixture&)> act;
        Edge edge;
        bool defaultFrame;
        std::int16_t bevel = 1;
    };
    const auto rest = [](StyleFixture&) {};
    const auto hot = [](StyleFixture& f) { f.Hover(); };
    const auto pressed = [](StyleFixture& f) {
        f.Hover();
        f.Press();
    };
    const auto focus = [](StyleFixture& f) { f.host.Site().EnterFocus(); };
    const auto focusPressed = [](StyleFixture& f) {
        f.host.Site().EnterFocus();
        f.Press();
    };
    const auto pressedOnly = [](StyleFixture& f) { f.Press(); };
    const Case cases[] = {
        {"0 at rest", 0, false, false, rest, Edge::Raised, false},
        {"0 hot", 0, false, false, hot, Edge::Raised, false},
        {"0 pressed", 0, false, false, pressed, Edge::Sunken, false},
        {"0 focused", 0, false, false, focus, Edge::Raised, true},
        {"0 focused and pressed", 0, false, false, focusPressed, Edge::Sunken, false},
        {"0 default, pressed", 0, true, false, pressed, Edge::Sunken, true},
        {"0 in design, focused", 0, false, true, focus, Edge::Raised, false},
        {"1 at rest", 1, false, false, rest, Edge::None, false},
        {"1 hot", 1, false, false, hot, Edge::Raised, false},
        {"1 pressed", 1, false, false, pressed, Edge::Sunken, false},
        {"1 pressed, not hot", 1, false, false, pressedOnly, Edge::Sunken, false},
        {"1 focused", 1, false, false, focus, Edge::None, false},
        {"1 default, at rest", 1, true, false, rest, Edge::None, true},
        {"1 default, pressed", 1, true, false, pressed, Edge::Sunken, true},
        {"1 in design", 1, false, true, rest, Edge::Raised, false},
        {"1 in design, default", 1, true, true, rest, Edge::Raised, false},
        {"0 with BEVEL 0", 0, false, false, rest, Edge::Raised, false, 0},
        {"1 default, hot, BEVEL 0", 1, true, false, hot, Edge::Raised, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        StyleFixture f(
            c.style, [&](forms::PropertyBag& bag) { bag.Set("bevel", c.bevel); }, c.design);
        f.host.extender.isDefault = c.isDefault;
        f.button->Refresh();
        c.act(f);
        EXPECT_EQ(Probes(f), Expected(c.edge, c.defaultFrame));
    }
}

// BEVEL 3, BEVELDEPTH 8 on RGB(200, 200, 200): four rings, i = 3 innermost to 0 outermost.
// Frames show on the right column and bottom row of each ring, the lines on its top row and
// left column.
TEST(XpBsBevelled, BevelsAtThreeHaveFourRingsOfTheirShades) {
    const COLORREF darker[] = {RGB(192, 192, 192), RGB(184, 184, 184), RGB(176, 176, 177),
                               RGB(168, 168, 170)};
    const COLORREF lighter[] = {RGB(208, 208, 208), RGB(216, 216, 216), RGB(224, 224, 224),
                                RGB(232, 232, 232)};
    // The default frame's deeper raised bevel, at depth 8 + 3, over the edge.
    const COLORREF deeperDark[] = {RGB(189, 189, 189), RGB(178, 178, 179), RGB(167, 167, 169),
                                   RGB(156, 156, 160)};
    const COLORREF deeperLight[] = {RGB(211, 211, 211), RGB(222, 222, 222), RGB(233, 233, 233),
                                    RGB(244, 244, 244)};
    struct Case {
        const char* title;
        std::function<void(StyleFixture&)> act;
        const COLORREF* frames;
        const COLORREF* lines;
    };
    const Case cases[] = {
        {"raised", [](StyleFixture&) {}, darker, lighter},
        {"sunken",
         [](StyleFixture& f) {
             f.Hover();
             f.Press();
         },
         lighter, darker},
        {"default frame", [](StyleFixture& f) { f.host.Site().EnterFocus(); }, deeperDark,
         deeperLight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        StyleFixture f(0, [](forms::PropertyBag& bag) {
            bag.Set("bevel", std::int16_t{3});
            bag.Set("beveldepth", std::int16_t{8});
        });
        c.act(f);
        for (int ring = 0; ring < 4; ++ring) {
            const int i = 3 - ring;  // from the inside out
            SCOPED_TRACE(i);
            EXPECT_EQ(f.Pixel(80 - i, 12), c.frames[ring]);  // right column
            EXPECT_EQ(f.Pixel(40, 24 - i), c.frames[ring]);  // bottom row
            EXPECT_EQ(f.Pixel(40, i), c.lines[ring]);        // top row
            EXPECT_EQ(f.Pixel(i, 12), c.lines[ring]);        // left column
        }
        EXPECT_EQ(f.Pixel(40, 12), kFace);
        EXPECT_EQ(f.Pixel(5, 12), kFace);
    }
}

// ---- Style 4 and styles without a name ----------------------------------------------------

TEST(XpBsBorderless, NoBorderInAnyState) {
    const std::function<void(StyleFixture&)> states[] = {
        [](StyleFixture&) {},
        [](StyleFixture& f) { f.Hover(); },
        [](StyleFixture& f) {
            f.Hover();
            f.Press();
        },
    };
    for (bool isDefault : {false, true}) {
        for (const auto& state : states) {
            StyleFixture f(4, [](forms::PropertyBag& bag) { bag.Set("bevel", std::int16_t{3}); });
            f.host.extender.isDefault = isDefault;
            state(f);
            for (int y = 0; y < 25; ++y) {
                for (int x = 0; x < 81; ++x) {
                    ASSERT_EQ(f.Pixel(x, y), kFace) << x << "," << y;
                }
            }
        }
    }
}

// ---- The container's picture --------------------------------------------------------------

// A gradient that names its own pixels: (x, y) is RGB(x, y, 77).
forms::PictureRef Gradient(int width, int height) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(static_cast<std::uint32_t>(77 | (y << 8) | (x << 16)));  // B, G, R
        }
    }
    return forms::Picture::FromBitmap(gdi::CreateBitmap(width, height, 1, 32, pixels.data()));
}

TEST(XpBsTransparent, TheContainersPictureShowsFromTheControlsPlace) {
    HighlightScope scope(RGB(10, 36, 106));
    const auto transparent = [](forms::PropertyBag& bag) {
        bag.WriteBool("transparentbg", true, false);
    };
    StyleFixture f(2, transparent);
    // Off the 15-twip grid: 1613 twips are 107.53 pixels, 1688 are 112.53; each rounds to the
    // nearest pixel, 108 and 113, where cutting the fraction off would give 107 and 112.
    f.host.extender.left = 1613;
    f.host.extender.top = 1688;
    f.host.extender.containerPicture = Gradient(250, 200);
    f.button->Refresh();
    for (const auto& [x, y] : {std::pair{0, 0}, {40, 12}, {80, 24}, {80, 0}}) {
        EXPECT_EQ(f.Pixel(x, y), RGB(108 + x, 113 + y, 77)) << x << "," << y;
    }
    // Hot and pressed, the face colour covers the picture.
    f.Hover();
    EXPECT_EQ(f.Pixel(40, 12), RGB(181, 190, 214));
    f.Press();
    EXPECT_EQ(f.Pixel(40, 12), RGB(166, 175, 214));
    f.host.Site().MouseUp(1, 0, 40, 12);
    f.Leave();
    EXPECT_EQ(f.Pixel(40, 12), RGB(148, 125, 77));

    // A classic button shows it under its edge, in twips or in another scale.
    StyleFixture classic(0, transparent);
    classic.host.extender.left = 2;
    classic.host.extender.top = 3;
    classic.host.extender.containerScaleMode = forms::ControlSurface::kPixels;
    classic.host.extender.containerPicture = Gradient(250, 200);
    classic.button->Refresh();
    EXPECT_EQ(classic.Pixel(40, 12), RGB(42, 15, 77));
    EXPECT_EQ(classic.Pixel(0, 12), kLight);

    // Past the picture's edge, and without a picture at all, the cleared face stays.
    classic.host.extender.left = 200;
    classic.button->Refresh();
    EXPECT_EQ(classic.Pixel(40, 12), RGB(240, 15, 77));
    EXPECT_EQ(classic.Pixel(60, 12), kFace);
    classic.host.extender.containerPicture = nullptr;
    classic.button->Refresh();
    EXPECT_EQ(classic.Pixel(40, 12), kFace);
}

}  // namespace
}  // namespace nomvex::controls
