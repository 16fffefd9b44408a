#include "ButtonFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace nomvex::controls {
namespace {

using test::ButtonFixture;

struct State {
    const char* name;
    std::function<void(ButtonFixture&)> enter;
};

const std::vector<State>& States() {
    static const std::vector<State> states = {
        {"at rest", [](ButtonFixture&) {}},
        {"hot",
         [](ButtonFixture& f) {
             f.services.windowUnderPointer = f.host.Hwnd();
             f.host.Site().MouseMove(0, 0, 10, 10);
         }},
        {"pressed",
         [](ButtonFixture& f) {
             f.services.windowUnderPointer = f.host.Hwnd();
             f.host.Site().MouseMove(0, 0, 10, 10);
             f.host.Site().MouseDown(1, 0, 10, 10);
         }},
        {"focus", [](ButtonFixture& f) { f.host.Site().EnterFocus(); }},
        {"disabled", [](ButtonFixture& f) { f.button->SetEnabled(false); }},
    };
    return states;
}

constexpr int kStyles[] = {0, 1, 2, 3, 4};

// The button's image at a device scale, after loading a style and a caption and entering a
// state.
gdi::HBITMAP Render(int width, int height, double scale, int style, const char* caption,
                    const State& state) {
    ButtonFixture f(width, height);
    EXPECT_TRUE(f.host.Surface().SetDeviceScale(scale));
    forms::PropertyBag bag;
    bag.WriteInt32("buttonstyle", style, -1);
    bag.WriteText("caption", caption, "");
    bag.WriteFont("font", {"MS Sans Serif", 8.25}, {});
    f.host.Site().Load(bag);
    state.enter(f);
    const gdi::Bitmap& image = f.host.Surface().Image();
    auto copy = gdi::CreateBitmap(image.Width(), image.Height(), 1, 32, nullptr);
    for (int y = 0; y < image.Height(); ++y) {
        std::copy(image.Row(y), image.Row(y) + image.Width(), copy->Row(y));
    }
    return copy;
}

// The logical rectangle around every pixel that the caption's text changes: the pixels that
// differ from the same button without a caption, one pixel wider each way for the glyphs'
// ink at the larger size.
gdi::RECT CaptionBox(const gdi::Bitmap& with, const gdi::Bitmap& without) {
    gdi::RECT box{with.Width(), with.Height(), 0, 0};
    for (int y = 0; y < with.Height(); ++y) {
        for (int x = 0; x < with.Width(); ++x) {
            if (with.Value(x, y) != without.Value(x, y)) {
                box.left = std::min(box.left, x - 1);
                box.top = std::min(box.top, y - 1);
                box.right = std::max(box.right, x + 2);
                box.bottom = std::max(box.bottom, y + 2);
            }
        }
    }
    return box;
}

bool Inside(const gdi::RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

TEST(XpBsScale, AtTwiceTheDensityTheFaceIsDoubledAndTheCaptionDrawnAtDevicePixels) {
    for (const int style : kStyles) {
        for (const State& state : States()) {
            SCOPED_TRACE(std::string("style ") + std::to_string(style) + ", " + state.name);
            const auto one = Render(81, 25, 1.0, style, "Open File", state);
            const auto bare = Render(81, 25, 1.0, style, "", state);
            const auto two = Render(81, 25, 2.0, style, "Open File", state);
            ASSERT_EQ(two->Width(), 162);
            ASSERT_EQ(two->Height(), 50);
            const gdi::RECT caption = CaptionBox(*one, *bare);
            ASSERT_LT(caption.left, caption.right) << "the caption draws nothing";

            // Outside the caption every logical pixel is a 2 x 2 block of its colour.
            int wrong = 0;
            for (int y = 0; y < 50; ++y) {
                for (int x = 0; x < 162; ++x) {
                    if (!Inside(caption, x / 2, y / 2) &&
                        two->Value(x, y) != one->Value(x / 2, y / 2)) {
                        if (wrong++ == 0) {
                            ADD_FAILURE() << "device pixel (" << x << ", " << y << ")";
                        }
                    }
                }
            }
            EXPECT_EQ(wrong, 0);

            // Inside it, the glyphs have detail at single device pixels: blocks that are not
            // of one colour.
            int detailed = 0;
            for (int y = caption.top; y < caption.bottom; ++y) {
                for (int x = caption.left; x < caption.right; ++x) {
                    const std::uint32_t v = two->Value(2 * x, 2 * y);
                    if (two->Value(2 * x + 1, 2 * y) != v || two->Value(2 * x, 2 * y + 1) != v ||
                        two->Value(2 * x + 1, 2 * y + 1) != v) {
                        ++detailed;
                    }
                }
            }
            EXPECT_GT(detailed, 10);
        }
    }
}

// The lengths of the runs of one colour from the start of a line of pixels: along a row
// (dx = 1) or a column, from either end.
std::vector<int> RunsFrom(const gdi::Bitmap& b, int x, int y, int dx, int dy, int count) {
    std::vector<int> runs;
    std::uint32_t colour = b.Value(x, y);
    int length = 0;
    for (int i = 0; i < count; ++i, x += dx, y += dy) {
        if (b.Value(x, y) == colour) {
            ++length;
            continue;
        }
        runs.push_back(length);
        colour = b.Value(x, y);
        length = 1;
    }
    runs.push_back(length);
    return runs;
}

TEST(XpBsScale, AtOneAndAHalfALineIsOneDeviceWidthWhereverTheSizePutsIt) {
    // At 1.5 logical pixels spread evenly would alternate two and one device pixels wide:
    // the last column of a button 82 pixels wide would be one device pixel (device 122 of
    // 123), of one 83 wide two (123 and 124 of 125); the same for the last row at heights
    // 24 and 25. The borders along the right and bottom edges are the same lines at both
    // sizes, so the runs of colour inward from those edges must be as wide at both.
    // The runs are compared over the outer four logical pixels, the borders, which are one
    // device pixel each (floor(1.5)); inside them the layout stretches with the size. On the
    // left and top the outermost run is one device pixel unless the pixel inside it has the
    // same colour at scale 1.
    for (const int style : kStyles) {
        for (const State& state : States()) {
            SCOPED_TRACE(std::string("style ") + std::to_string(style) + ", " + state.name);
            const auto small = Render(82, 24, 1.5, style, "", state);
            const auto large = Render(83, 25, 1.5, style, "", state);
            const auto one = Render(82, 24, 1.0, style, "", state);
            ASSERT_EQ(small->Width(), 123);
            ASSERT_EQ(small->Height(), 36);
            ASSERT_EQ(large->Width(), 125);
            ASSERT_EQ(large->Height(), 38);
            const int row = 18, column = 61;  // logical row 12 and column 40
            EXPECT_EQ(RunsFrom(*small, 122, row, -1, 0, 4), RunsFrom(*large, 124, row, -1, 0, 4));
            EXPECT_EQ(RunsFrom(*small, column, 35, 0, -1, 4),
                      RunsFrom(*large, column, 37, 0, -1, 4));
            if (one->Value(0, 12) != one->Value(1, 12)) {
                EXPECT_EQ(RunsFrom(*small, 0, row, 1, 0, 4).front(), 1);
            }
            if (one->Value(40, 0) != one->Value(40, 1)) {
                EXPECT_EQ(RunsFrom(*small, column, 0, 0, 1, 4).front(), 1);
            }
        }
    }
}

TEST(XpBsScale, TheWindowRegionStaysInLogicalPixels) {
    for (const int style : kStyles) {
        SCOPED_TRACE(style);
        ButtonFixture one(81, 25), two(81, 25);
        ASSERT_TRUE(two.host.Surface().SetDeviceScale(2.0));
        forms::PropertyBag bag;
        bag.WriteInt32("buttonstyle", style, -1);
        one.host.Site().Load(bag);
        two.host.Site().Load(bag);
        EXPECT_EQ(one.host.region, two.host.region);
        EXPECT_EQ(two.host.Surface().WidthPixels(), 81);
        EXPECT_EQ(two.host.Surface().HeightPixels(), 25);
    }
}

}  // namespace
}  // namespace nomvex::controls
