// Lines, rectangles, focus rectangles and single pixels.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace nomvex::gdi {

namespace {

__extension__ typedef __int128 Wide;

// The minor coordinate along a line, step by step: at step t of n, with the minor axis
// moving by delta over the line, it is start + delta * t / n rounded to nearest, an exact
// half going to the smaller value, that is start + ceil((2 * delta * t - n) / (2 * n)).
// Kept as a quotient and remainder so that a step costs no division.
class MinorAxis {
public:
    MinorAxis(std::int64_t start, std::int64_t delta, std::int64_t n, std::int64_t t)
        : m_step(2 * delta), m_divisor(2 * n) {
        // ceil(a / b) == floor((a + b - 1) / b) for b > 0.
        const Wide a = Wide{2} * delta * t - n + (m_divisor - 1);
        Wide q = a / m_divisor;
        Wide r = a % m_divisor;
        if (r < 0) {
            r += m_divisor;
            --q;
        }
        m_value = start + static_cast<std::int64_t>(q);
        m_remainder = static_cast<std::int64_t>(r);
    }
    std::int64_t Value() const { return m_value; }
    void Next() {
        // |step| <= divisor, so one correction keeps the remainder in [0, divisor).
        m_remainder += m_step;
        if (m_remainder >= m_divisor) {
            m_remainder -= m_divisor;
            ++m_value;
        } else if (m_remainder < 0) {
            m_remainder += m_divisor;
            --m_value;
        }
    }

private:
    std::int64_t m_step;
    std::int64_t m_divisor;
    std::int64_t m_value = 0;
    std::int64_t m_remainder = 0;
};

// The steps t in [0, n) whose major coordinate start + t * dir lies in [lo, hi).
std::pair<std::int64_t, std::int64_t> StepsWithin(std::int64_t start, int dir, std::int64_t n,
                                                  std::int64_t lo, std::int64_t hi) {
    std::int64_t first = dir > 0 ? lo - start : start - hi + 1;
    std::int64_t last = dir > 0 ? hi - start : start - lo + 1;
    return {std::max<std::int64_t>(first, 0), std::min<std::int64_t>(last, n)};
}

raster::PatternPixels BrushPixels(const DeviceContext& dc, const Brush& brush) {
    return raster::PatternPixels(brush.Pattern(), dc.Target(), dc.State().textColor,
                                 dc.State().bkColor);
}

bool IsEmptyOrInverted(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

bool LineTo(const HDC& dc, int x, int y) {
    if (!dc) {
        return false;
    }
    DcState& state = dc->State();
    const POINT from = state.position;
    state.position = {x, y};
    if (!state.pen->Draws()) {
        return true;
    }
    const raster::Clip clip(*dc);
    if (clip.IsEmpty()) {
        return true;
    }
    Bitmap& target = dc->Target();
    const std::uint8_t op = raster::Rop3FromRop2(state.rop2);
    const raster::ConstantPattern pen{target.ValueFor(state.pen->Color())};
    const std::int64_t dx = std::int64_t{x} - from.x;
    const std::int64_t dy = std::int64_t{y} - from.y;
    const RECT& box = clip.Box();
    auto plot = [&](std::int64_t px, std::int64_t py) {
        if (clip.Visible(px, py)) {
            raster::RopPixel(target, static_cast<int>(px), static_cast<int>(py), op, pen.value, 0);
        }
    };

    // The whole line is rasterised as if unclipped; only the steps that can land on the
    // bitmap are walked, which picks the same pixels.
    if (std::llabs(dx) >= std::llabs(dy)) {
        if (dx == 0) {
            return true;
        }
        const int dir = dx > 0 ? 1 : -1;
        const std::int64_t n = std::llabs(dx);
        const auto [t0, t1] = StepsWithin(from.x, dir, n, box.left, box.right);
        if (dy == 0) {
            if (t0 < t1) {
                const std::int64_t a = from.x + dir * (dir > 0 ? t0 : t1 - 1);
                clip.ForEachSpan(from.y, a, a + (t1 - t0), [&](int s, int e) {
                    raster::RopSpan(target, from.y, s, e, op, pen, raster::NoSource{});
                });
            }
            return true;
        }
        MinorAxis minor(from.y, dy, n, t0);
        for (std::int64_t t = t0; t < t1; ++t, minor.Next()) {
            plot(from.x + dir * t, minor.Value());
        }
    } else {
        const int dir = dy > 0 ? 1 : -1;
        const std::int64_t n = std::llabs(dy);
        const auto [t0, t1] = StepsWithin(from.y, dir, n, box.top, box.bottom);
        MinorAxis minor(from.x, dx, n, t0);
        for (std::int64_t t = t0; t < t1; ++t, minor.Next()) {
            plot(minor.Value(), from.y + dir * t);
        }
    }
    return true;
}

bool FillRect(const HDC& dc, const RECT* rect, const HBRUSH& brush) {
    if (!dc || !rect || !brush) {
        return false;
    }
    if (IsEmptyOrInverted(*rect)) {
        return true;
    }
    const raster::PatternPixels pattern = BrushPixels(*dc, *brush);
    if (pattern.IsHollow()) {
        return true;
    }
    raster::RopRect(raster::Clip(*dc), dc->Target(), rect->left, rect->top, rect->right,
                    rect->bottom, raster::RopIndex(PATCOPY), pattern);
    return true;
}

bool FrameRect(const HDC& dc, const RECT* rect, const HBRUSH& brush) {
    if (!dc || !rect || !brush) {
        return false;
    }
    if (IsEmptyOrInverted(*rect)) {
        return true;
    }
    const raster::PatternPixels pattern = BrushPixels(*dc, *brush);
    if (pattern.IsHollow()) {
        return true;
    }
    const raster::Clip clip(*dc);
    Bitmap& target = dc->Target();
    const std::uint8_t op = raster::RopIndex(PATCOPY);
    const std::int64_t l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    // Copying is idempotent, so the strips may overlap at the corners.
    raster::RopRect(clip, target, l, t, r, t + 1, op, pattern);
    raster::RopRect(clip, target, l, b - 1, r, b, op, pattern);
    raster::RopRect(clip, target, l, t, l + 1, b, op, pattern);
    raster::RopRect(clip, target, r - 1, t, r, b, op, pattern);
    return true;
}

bool DrawFocusRect(const HDC& dc, const RECT* rect) {
    if (!dc || !rect) {
        return false;
    }
    if (IsEmptyOrInverted(*rect)) {
        return true;
    }
    // The checkerboard brush: bit 1 where x + y is odd, counted from the device origin.
    static const BrushPattern kChecker =
        BrushPattern::Monochrome8x8({0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA});
    const raster::PatternPixels pattern(kChecker, dc->Target(), dc->State().textColor,
                                        dc->State().bkColor);
    const raster::Clip clip(*dc);
    Bitmap& target = dc->Target();
    const std::uint8_t op = raster::RopIndex(PATINVERT);
    const std::int64_t l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    // Inversion is not idempotent: the side strips leave out the corner rows, so each corner
    // is inverted once. A rect one pixel high inverts its row twice and shows nothing.
    raster::RopRect(clip, target, l, t, r, t + 1, op, pattern);
    raster::RopRect(clip, target, l, b - 1, r, b, op, pattern);
    raster::RopRect(clip, target, l, t + 1, l + 1, b - 1, op, pattern);
    raster::RopRect(clip, target, r - 1, t + 1, r, b - 1, op, pattern);
    return true;
}

bool SetPixelV(const HDC& dc, int x, int y, COLORREF color) {
    if (!dc) {
        return false;
    }
    const raster::Clip clip(*dc);
    if (!clip.Visible(x, y)) {
        return false;
    }
    Bitmap& target = dc->Target();
    raster::RopPixel(target, x, y, raster::RopIndex(PATCOPY), target.ValueFor(color), 0);
    return true;
}

COLORREF GetPixel(const HDC& dc, int x, int y) {
    if (!dc || !raster::Clip(*dc).Visible(x, y)) {
        return CLR_INVALID;
    }
    return dc->Target().ColorAt(x, y);
}

bool PatBlt(const HDC& dc, int x, int y, int width, int height, DWORD rop) {
    const std::uint8_t op = raster::RopIndex(rop);
    if (!dc || raster::UsesSource(op)) {
        return false;
    }
    std::int64_t x0 = x, x1 = std::int64_t{x} + width, y0 = y, y1 = std::int64_t{y} + height;
    if (x1 < x0) {
        std::swap(x0, x1);
    }
    if (y1 < y0) {
        std::swap(y0, y1);
    }
    const raster::PatternPixels pattern = BrushPixels(*dc, *dc->State().brush);
    if (raster::UsesPattern(op) && pattern.IsHollow()) {
        return true;
    }
    raster::RopRect(raster::Clip(*dc), dc->Target(), x0, y0, x1, y1, op, pattern);
    return true;
}

}  // namespace nomvex::gdi
