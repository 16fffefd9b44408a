// Regions against a grid of booleans: every CombineRgn mode on rectangles of a small area,
// the point test, the canonical form, and clipped fills and lines that paint only inside.

#include "platform/gdi/Gdi.h"

#include <array>
#include <cstddef>
#include <cstdint>

using namespace nomvex::gdi;

namespace {

// The area [-4, 20) on both axes, a bitmap on [0, 16).
constexpr int kLow = -4;
// The area ends at -4 + 24 = 20, so it reaches four pixels past the bitmap on each side and
// painting also meets coordinates outside it.
constexpr int kSize = 24;
constexpr int kSide = 16;
using Grid = std::array<std::array<bool, kSize>, kSize>;

// Traps instead of using assert, so the check also works in builds with NDEBUG, and the fuzzer
// sees a crash.
void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Checks that a region has a single possible form: non-empty bands from top to bottom, each with
// sorted, separate spans. Comparing two regions by value, as RegionTest does, depends on this.
void CheckCanonical(const Region& r) {
    const auto& bands = r.Bands();
    for (std::size_t i = 0; i < bands.size(); ++i) {
        Check(bands[i].top < bands[i].bottom && !bands[i].spans.empty());
        if (i > 0) {
            Check(bands[i - 1].bottom <= bands[i].top);
            // Bands that touch must differ in their spans. [0, 2) and [2, 4) with equal spans have
            // to be one band [0, 4).
            Check(bands[i - 1].bottom != bands[i].top || bands[i - 1].spans != bands[i].spans);
        }
        for (std::size_t k = 0; k < bands[i].spans.size(); ++k) {
            Check(bands[i].spans[k].left < bands[i].spans[k].right);
            if (k > 0) {
                // Strictly less, so spans that touch are refused as well: [0, 2) and [2, 4) have
                // to be joined into [0, 4).
                Check(bands[i].spans[k - 1].right < bands[i].spans[k].left);
            }
        }
    }
}

}  // namespace

// Each group of five bytes is one step: a mode and two corners. The same step is applied to the
// region and to the grid, and the two are compared at every point before the next one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // All false, which matches the empty region above.
    Grid grid{};
    // At most 32 steps, which bounds the time of a run. A rest of fewer than five bytes is
    // ignored.
    for (std::size_t i = 0; i + 5 <= size && i < 5 * 32; i += 5) {
        // Gives 1 to 5, the values from RGN_AND to RGN_COPY.
        const int mode = data[i] % 5 + 1;
        // Gives -4 to 19. A byte of 30 becomes 30 % 24 - 4 = 2.
        auto coord = [&](std::size_t k) { return data[i + k] % kSize + kLow; };
        const int x0 = coord(1), y0 = coord(2), x1 = coord(3), y1 = coord(4);
        HRGN rect = CreateRectRgn(x0, y0, x1, y1);
        // The region is both target and first operand, so each step also tests overwriting an
        // operand.
        const int complexity = CombineRgn(region, region, rect, mode);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const int px = x + kLow, py = y + kLow;
                // Corners may come in either order, so they are sorted here. Right and bottom are
                // exclusive, and equal coordinates give an empty rectangle.
                const bool inB = px >= std::min(x0, x1) && px < std::max(x0, x1) &&
                                 py >= std::min(y0, y1) && py < std::max(y0, y1);
                bool& a = grid[y][x];
                switch (mode) {
                    case RGN_AND:
                        a = a && inB;
                        break;
                    case RGN_OR:
                        a = a || inB;
                        break;
                    case RGN_XOR:
                        a = a != inB;
                        break;
                    case RGN_DIFF:
                        a = a && !inB;
                        break;
                    // RGN_COPY takes the first operand, which is the region itself, so the grid
                    // stays as it is.
                    default:
                        break;
                }
                Check(PtInRegion(region, px, py) == a);
            }
        }
        CheckCanonical(region->Value());
        Check(complexity == region->Value().Complexity());
        Check((complexity == NULLREGION) == region->Value().IsEmpty());
    }

    // Paint through the region as a clip: a fill, and a line between two points of the input.
    HBITMAP bitmap = CreateBitmap(kSide, kSide, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    SelectClipRgn(dc, region);
    // The whole area, larger than the bitmap, so the fill is limited by both the clip and the
    // bitmap's edges.
    const RECT all{kLow, kLow, kLow + kSize, kLow + kSize};
    FillRect(dc, &all, CreateSolidBrush(RGB(255, 0, 0)));
    if (size >= 4) {
        SelectObject(dc, CreatePen(PS_SOLID, 0, RGB(0, 0, 255)));
        // One coordinate of each end is scaled to between -128000 and 127000, which makes long,
        // steep or flat lines that mostly run far outside the bitmap. The bytes are those of the
        // first step, used again.
        MoveToEx(dc, static_cast<std::int8_t>(data[0]) * 1000, static_cast<std::int8_t>(data[1]),
                 nullptr);
        LineTo(dc, static_cast<std::int8_t>(data[2]), static_cast<std::int8_t>(data[3]) * 1000);
    }
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Pixel (0, 0) is grid[4][4], because the grid starts at -4.
            const bool in = grid[y - kLow][x - kLow];
            const COLORREF c = bitmap->ColorAt(x, y);
            // Inside, red from the fill or blue from the line is accepted. Outside, the pixel must
            // still have the black of a new bitmap.
            Check(in ? (c == RGB(255, 0, 0) || c == RGB(0, 0, 255)) : c == RGB(0, 0, 0));
        }
    }
    return 0;
}
