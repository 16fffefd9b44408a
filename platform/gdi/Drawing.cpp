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

// Walks a line of delta steps along its major axis from start, minorStart on the other axis,
// within [lo, hi) on the major one, and hands on each run of steps that keeps its minor
// coordinate as run(first, last, minor), first <= last, so that a run is painted as one block.
template <typename Run>
void EachRun(std::int64_t start, std::int64_t minorStart, std::int64_t delta,
             std::int64_t minorDelta, std::int64_t lo, std::int64_t hi, Run run) {
    const int dir = delta > 0 ? 1 : -1;
    const std::int64_t n = std::llabs(delta);
    const auto [t0, t1] = StepsWithin(start, dir, n, lo, hi);
    MinorAxis minor(minorStart, minorDelta, n, t0);
    std::int64_t runStart = t0;
    std::int64_t runMinor = minor.Value();
    auto flush = [&](std::int64_t end) {
        const std::int64_t a = start + dir * runStart, b = start + dir * (end - 1);
        run(std::min(a, b), std::max(a, b), runMinor);
    };
    for (std::int64_t t = t0; t < t1; ++t, minor.Next()) {
        if (minor.Value() != runMinor) {
            flush(t);
            runStart = t;
            runMinor = minor.Value();
        }
    }
    if (t0 < t1) {
        flush(t1);
    }
}

raster::PatternPixels BrushPixels(const DeviceContext& dc, const Brush& brush) {
    return raster::PatternPixels(brush.Pattern(), dc.Target(), dc.State().textColor,
                                 dc.State().bkColor, dc.Map());
}

bool IsEmptyOrInverted(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// A line at a device scale: rasterised in logical pixels as at scale 1, each of its pixels
// then covering its logical pixel's device span along the line and a one-pixel line's device
// width across it. The pixels' blocks never overlap, so pens that invert stay exact.
void ScaledLine(const raster::Clip& clip, Bitmap& target, std::uint8_t op,
                const raster::ConstantPattern& pen, POINT from, std::int64_t dx, std::int64_t dy) {
    const DeviceMap& map = clip.Map();
    const RECT& box = clip.Box();
    const int width = clip.LineWidth();
    const std::int64_t left = map.X().Index(box.left), right = map.X().Index(box.right - 1) + 1;
    const std::int64_t top = map.Y().Index(box.top), bottom = map.Y().Index(box.bottom - 1) + 1;
    auto block = [&](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
        raster::RopRect(clip, target, x0, y0, x1, y1, op, pen);
    };
    if (std::llabs(dx) >= std::llabs(dy)) {
        if (dx == 0) {
            return;
        }
        EachRun(from.x, from.y, dx, dy, left, right,
                [&](std::int64_t first, std::int64_t last, std::int64_t minor) {
                    const std::int64_t row = clip.LineY(minor);
                    block(clip.X(first), row, clip.X(last + 1), row + width);
                });
    } else {
        EachRun(from.y, from.x, dy, dx, top, bottom,
                [&](std::int64_t first, std::int64_t last, std::int64_t minor) {
                    const std::int64_t column = clip.LineX(minor);
                    block(column, clip.Y(first), column + width, clip.Y(last + 1));
                });
    }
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
    if (!clip.Map().IsIdentity()) {
        ScaledLine(clip, target, op, pen, from, dx, dy);
        return true;
    }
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
    const raster::Clip clip(*dc);
    raster::RopRect(clip, dc->Target(), clip.X(rect->left), clip.Y(rect->top), clip.X(rect->right),
                    clip.Y(rect->bottom), raster::RopIndex(PATCOPY), pattern);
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
    const std::int64_t l = clip.X(rect->left), t = clip.Y(rect->top);
    const std::int64_t r = clip.X(rect->right), b = clip.Y(rect->bottom);
    const std::int64_t w = clip.LineWidth();
    const std::int64_t top = clip.LineY(rect->top), bottom = clip.LineY(rect->bottom - 1);
    const std::int64_t left = clip.LineX(rect->left), right = clip.LineX(rect->right - 1);
    // Copying is idempotent, so the strips may overlap at the corners.
    raster::RopRect(clip, target, l, top, r, top + w, op, pattern);
    raster::RopRect(clip, target, l, bottom, r, bottom + w, op, pattern);
    raster::RopRect(clip, target, left, t, left + w, b, op, pattern);
    raster::RopRect(clip, target, right, t, right + w, b, op, pattern);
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
                                        dc->State().bkColor, dc->Map());
    const raster::Clip clip(*dc);
    Bitmap& target = dc->Target();
    const std::uint8_t op = raster::RopIndex(PATINVERT);
    const std::int64_t l = clip.X(rect->left), r = clip.X(rect->right);
    const std::int64_t w = clip.LineWidth();
    const std::int64_t top = clip.LineY(rect->top), bottom = clip.LineY(rect->bottom - 1);
    const std::int64_t left = clip.LineX(rect->left), right = clip.LineX(rect->right - 1);
    // Inversion is not idempotent: the side strips leave out the corner rows, so each corner
    // is inverted once. A rect one pixel high inverts its row twice and shows nothing.
    raster::RopRect(clip, target, l, top, r, top + w, op, pattern);
    raster::RopRect(clip, target, l, bottom, r, bottom + w, op, pattern);
    raster::RopRect(clip, target, left, top + w, left + w, bottom, op, pattern);
    raster::RopRect(clip, target, right, top + w, right + w, bottom, op, pattern);
    return true;
}

bool SetPixelV(const HDC& dc, int x, int y, COLORREF color) {
    if (!dc) {
        return false;
    }
    // At a device scale a pixel is a dot of a one-pixel line.
    const raster::Clip clip(*dc);
    const std::int64_t dx = clip.LineX(x), dy = clip.LineY(y);
    if (!clip.Visible(dx, dy)) {
        return false;
    }
    Bitmap& target = dc->Target();
    if (clip.Map().IsIdentity()) {
        raster::RopPixel(target, x, y, raster::RopIndex(PATCOPY), target.ValueFor(color), 0);
        return true;
    }
    const std::int64_t w = clip.LineWidth();
    raster::RopRect(clip, target, dx, dy, dx + w, dy + w, raster::RopIndex(PATCOPY),
                    raster::ConstantPattern{target.ValueFor(color)});
    return true;
}

COLORREF GetPixel(const HDC& dc, int x, int y) {
    if (!dc) {
        return CLR_INVALID;
    }
    const raster::Clip clip(*dc);
    const std::int64_t dx = clip.LineX(x), dy = clip.LineY(y);
    if (!clip.Visible(dx, dy)) {
        return CLR_INVALID;
    }
    return dc->Target().ColorAt(static_cast<int>(dx), static_cast<int>(dy));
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
    const raster::Clip clip(*dc);
    raster::RopRect(clip, dc->Target(), clip.X(x0), clip.Y(y0), clip.X(x1), clip.Y(y1), op,
                    pattern);
    return true;
}

}  // namespace nomvex::gdi
