#include "BarFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace nomvex::controls {
namespace {

using test::BarFixture;

// The bar at a device scale after loading a look and a style and taking each value in turn.
struct ScaledBar {
    ScaledBar(double scale, std::int32_t look, std::int32_t style, int first, int last) {
        EXPECT_TRUE(f.host.Surface().SetDeviceScale(scale));
        forms::PropertyBag bag;
        bag.Set("progresslook", look);
        bag.Set("style", style);
        f.Load(bag);
        for (int v = first; v <= last; ++v) {
            f.bar->SetValue(v);
        }
    }
    BarFixture f;
};

TEST(Xp_ProgressBarScale, AtTwiceTheDensityTheBarIsItsImageAtOneDrawnFromTheLargerPictures) {
    // The bar draws only pictures (its frame, chunks and erases), stretched by the surface
    // to device pixels, at 2 from each picture's larger one. It asks for the same paintings,
    // in the same logical pixels. The frame's larger picture is its one-size picture with
    // each pixel doubled but for the four outermost corner pixels, so outside the chunks a
    // stretched piece, which takes source index floor(i * m / n) of the device extent n
    // rather than of the logical one, has at each device pixel the colour of its logical
    // pixel at scale 1 or of a neighbour of it; the 3 x 3 corners, copied at their own size,
    // are the larger frame's corners exactly; and where a chunk lies near, the colour is one
    // of the look's larger chunks' or the trough's white. (A piece shrunk at scale 1, such as
    // the moving block's half chunk, 8 source columns on 4, is copied whole at 2 and shows
    // the columns that scale 1 leaves out, so the block is taken where it draws whole chunks
    // only.)
    struct Case {
        std::int32_t look, style;
        int first, last;
    };
    const Case cases[] = {
        {1, 0, 1, 100}, {0, 0, 37, 37}, {4, 0, 1, 60}, {8, 1, 20, 99}, {6, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("look " + std::to_string(c.look) + ", style " + std::to_string(c.style) +
                     ", values " + std::to_string(c.first) + " to " + std::to_string(c.last));
        ScaledBar one(1.0, c.look, c.style, c.first, c.last);
        ScaledBar two(2.0, c.look, c.style, c.first, c.last);
        const gdi::Bitmap& small = one.f.host.Surface().Image();
        const gdi::Bitmap& big = two.f.host.Surface().Image();
        ASSERT_EQ(big.Width(), 274);
        ASSERT_EQ(big.Height(), 34);
        EXPECT_EQ(two.f.host.Surface().WidthPixels(), 137);
        const LookPictures& pictures = two.f.bar->Pictures();
        const gdi::Bitmap& frame = *pictures.Frame()->Larger();
        const std::uint32_t white = small.ValueFor(gdi::RGB(255, 255, 255));
        std::set<std::uint32_t> chunkColours{white};
        // A look out of range leaves the bar without chunks.
        for (int element = 0; c.look < LookPictures::kLooks && element < LookPictures::kElements;
             ++element) {
            const gdi::Bitmap& chunk = *pictures.Element(c.look, element)->Larger();
            for (int y = 0; y < chunk.Height(); ++y) {
                for (int x = 0; x < chunk.Width(); ++x) {
                    chunkColours.insert(chunk.Value(x, y));
                }
            }
        }
        // Whether a chunk lies at or next to the device pixel's logical pixel at scale 1.
        auto nearChunk = [&](int x, int y) {
            for (int ly = std::max(3, y / 2 - 1); ly <= std::min(13, y / 2 + 1); ++ly) {
                for (int lx = std::max(3, x / 2 - 1); lx <= std::min(133, x / 2 + 1); ++lx) {
                    if (small.Value(lx, ly) != white) {
                        return true;
                    }
                }
            }
            return false;
        };
        auto near = [&](int x, int y) {
            for (int ly = std::max(0, y / 2 - 1); ly <= std::min(16, y / 2 + 1); ++ly) {
                for (int lx = std::max(0, x / 2 - 1); lx <= std::min(136, x / 2 + 1); ++lx) {
                    if (small.Value(lx, ly) == big.Value(x, y)) {
                        return true;
                    }
                }
            }
            return false;
        };
        int wrong = 0;
        for (int y = 0; y < big.Height(); ++y) {
            for (int x = 0; x < big.Width(); ++x) {
                const bool corner = (x < 6 || x >= 268) && (y < 6 || y >= 28);
                bool ok;
                if (corner) {
                    // The larger frame's corner squares, at its own 118 x 26.
                    const int fx = x < 6 ? x : x - 268 + 112, fy = y < 6 ? y : y - 28 + 20;
                    ok = big.Value(x, y) == frame.Value(fx, fy);
                } else if (nearChunk(x, y)) {
                    ok = chunkColours.count(big.Value(x, y)) > 0 || near(x, y);
                } else {
                    ok = near(x, y);
                }
                if (!ok && wrong++ == 0) {
                    ADD_FAILURE() << "device pixel (" << x << ", " << y << ")";
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(two.f.Take(), one.f.Take());
    }
}

}  // namespace
}  // namespace nomvex::controls
