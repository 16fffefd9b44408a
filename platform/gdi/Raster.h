#pragma once

// The raster core shared by every drawing call: which pixels a call may touch (Clip), what a
// brush paints on a given bitmap (PatternPixels), the one function that computes a raster
// operation (ApplyRop3) and the two that apply it to pixels (RopSpan, RopPixel). Not part of
// the public API.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/BrushPattern.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DeviceMap.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Types.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace nomvex::gdi::raster {

// The operation index of a ternary raster operation: bit (P << 2 | S << 1 | D) of it is the
// result for those pattern, source and destination bits.
constexpr std::uint8_t RopIndex(DWORD rop) {
    return static_cast<std::uint8_t>((rop >> 16) & 0xFF);
}
constexpr bool UsesSource(std::uint8_t op) {
    return (((op >> 2) ^ op) & 0x33) != 0;
}
constexpr bool UsesPattern(std::uint8_t op) {
    return (((op >> 4) ^ op) & 0x0F) != 0;
}

// The ternary operation that does what a pen's binary operation (R2_*) does.
std::uint8_t Rop3FromRop2(int rop2);

// The one place raster operations are computed: the common codes by name, any other from the
// minterms its bits select.
inline std::uint32_t ApplyRop3(std::uint8_t op, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    switch (op) {
        case 0x00:
            return 0;
        case 0xFF:
            return ~0u;
        case 0xCC:
            return s;
        case 0x33:
            return ~s;
        case 0x88:
            return s & d;
        case 0x66:
            return s ^ d;
        case 0xEE:
            return s | d;
        case 0xF0:
            return p;
        case 0x5A:
            return p ^ d;
        case 0x55:
            return ~d;
        case 0xAA:
            return d;
        default:
            break;
    }
    std::uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if ((op >> i) & 1) {
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        }
    }
    return r;
}

// The pixels one call may change: those of the context's bitmap, inside its clip region and,
// when given, inside one more rectangle (the text rectangle of DrawTextExA). Every drawing
// call asks here, so clipping is decided in one place; geometry is never clipped first.
// The clip region and the rectangle are logical; Box, Visible and ForEachSpan are in device
// pixels, and Map turns a call's logical geometry into device pixels.
class Clip {
public:
    explicit Clip(const DeviceContext& dc, const RECT* bound = nullptr);

    const DeviceMap& Map() const { return m_map; }
    // Device [x0, x1) of logical [l, r), and of a one-pixel line in logical column (row) v.
    std::int64_t X(std::int64_t l) const { return m_map.X().Edge(l); }
    std::int64_t Y(std::int64_t t) const { return m_map.Y().Edge(t); }
    std::int64_t LineX(std::int64_t v) const { return m_map.X().Edge(v); }
    std::int64_t LineY(std::int64_t v) const { return m_map.Y().Edge(v); }
    int LineWidth() const { return m_map.LineWidth(); }

    bool IsEmpty() const { return m_box.left >= m_box.right || m_box.top >= m_box.bottom; }
    // The rectangle around every pixel that may change.
    const RECT& Box() const { return m_box; }
    bool Visible(std::int64_t x, std::int64_t y) const {
        if (x < m_box.left || x >= m_box.right || y < m_box.top || y >= m_box.bottom) {
            return false;
        }
        return !m_region || m_region->Contains(static_cast<int>(x), static_cast<int>(y));
    }

    // Calls f(x0, x1) for every visible run of columns [x0, x1) of row y within [x0, x1).
    template <class F>
    void ForEachSpan(std::int64_t y, std::int64_t x0, std::int64_t x1, F&& f) const {
        if (y < m_box.top || y >= m_box.bottom) {
            return;
        }
        x0 = std::max<std::int64_t>(x0, m_box.left);
        x1 = std::min<std::int64_t>(x1, m_box.right);
        if (x0 >= x1) {
            return;
        }
        if (!m_region) {
            f(static_cast<int>(x0), static_cast<int>(x1));
            return;
        }
        const Region::Band* band = m_region->BandAt(static_cast<int>(y));
        if (!band) {
            return;
        }
        for (const auto& s : band->spans) {
            const std::int64_t a = std::max<std::int64_t>(x0, s.left);
            const std::int64_t b = std::min<std::int64_t>(x1, s.right);
            if (a < b) {
                f(static_cast<int>(a), static_cast<int>(b));
            }
        }
    }

private:
    DeviceMap m_map;
    RECT m_box;
    std::optional<Region> m_scaled;  // the clip region in device pixels, when not at scale 1
    const Region* m_region;
};

// A brush's pattern made ready for one target bitmap and one context's colours.
class PatternPixels {
public:
    // A pattern repeats in logical pixels: at a scale, each of its pixels covers the device
    // span of one logical pixel.
    PatternPixels(const BrushPattern& pattern, const Bitmap& target, COLORREF text, COLORREF bk,
                  DeviceMap map = DeviceMap());

    bool IsHollow() const { return m_hollow; }
    bool IsConstant() const { return m_constant; }
    std::uint32_t ConstantValue() const { return m_value; }
    std::uint32_t operator()(int x, int y) const {
        if (m_constant) {
            return m_value;
        }
        if (!m_map.IsIdentity()) {
            x = static_cast<int>(m_map.X().Index(x));
            y = static_cast<int>(m_map.Y().Index(y));
        }
        const std::uint32_t v = m_pattern->PatternValue(x, y);
        if (m_pattern->GetType() == BrushPattern::Type::MonochromePattern) {
            return v ? m_one : m_zero;
        }
        return m_toMonochrome ? ColorToMonochrome(DeviceToColor(v)) : v;
    }

private:
    const BrushPattern* m_pattern;
    DeviceMap m_map;
    bool m_hollow = false;
    bool m_constant = false;
    bool m_toMonochrome = false;
    std::uint32_t m_value = 0;
    std::uint32_t m_zero = 0;
    std::uint32_t m_one = 0;
};

// A pattern of one device value, for pens and plain colours.
struct ConstantPattern {
    std::uint32_t value;
    std::uint32_t operator()(int, int) const { return value; }
};
// For operations that read no source.
struct NoSource {
    std::uint32_t operator()(int) const { return 0; }
};

// The one place where raster operations change pixels: columns [x0, x1) of row y become
// op(pattern(x, y), source(x), destination), cut to the bitmap's bits. The caller has
// clipped the run. The common operations get loops of their own, in which ApplyRop3 folds to
// one bitwise expression, so that they vectorise.
template <class Pattern, class Source>
void RopSpan(Bitmap& dst, int y, int x0, int x1, std::uint8_t op, const Pattern& pattern,
             const Source& source) {
    std::uint32_t* row = dst.Row(y);
    const std::uint32_t mask = dst.ValueMask();
    if (x1 - x0 == 1) {
        // Frames' sides and lines are runs of one pixel: no loop set-up for them.
        row[x0] = ApplyRop3(op, pattern(x0, y), source(x0), row[x0]) & mask;
        return;
    }
    auto each = [&](auto f) {
        for (int x = x0; x < x1; ++x) {
            row[x] = f(x, row[x]) & mask;
        }
    };
    switch (op) {
        case 0x00:
            each([](int, std::uint32_t d) { return ApplyRop3(0x00, 0, 0, d); });
            return;
        case 0xFF:
            each([](int, std::uint32_t d) { return ApplyRop3(0xFF, 0, 0, d); });
            return;
        case 0xCC:
            each([&](int x, std::uint32_t d) { return ApplyRop3(0xCC, 0, source(x), d); });
            return;
        case 0x33:
            each([&](int x, std::uint32_t d) { return ApplyRop3(0x33, 0, source(x), d); });
            return;
        case 0x88:
            each([&](int x, std::uint32_t d) { return ApplyRop3(0x88, 0, source(x), d); });
            return;
        case 0x66:
            each([&](int x, std::uint32_t d) { return ApplyRop3(0x66, 0, source(x), d); });
            return;
        case 0xEE:
            each([&](int x, std::uint32_t d) { return ApplyRop3(0xEE, 0, source(x), d); });
            return;
        case 0xF0:
            each([&](int x, std::uint32_t d) { return ApplyRop3(0xF0, pattern(x, y), 0, d); });
            return;
        case 0x5A:
            each([&](int x, std::uint32_t d) { return ApplyRop3(0x5A, pattern(x, y), 0, d); });
            return;
        case 0x55:
            each([](int, std::uint32_t d) { return ApplyRop3(0x55, 0, 0, d); });
            return;
        case 0xAA:
            return;
        default:
            each(
                [&](int x, std::uint32_t d) { return ApplyRop3(op, pattern(x, y), source(x), d); });
            return;
    }
}

// The same for one pixel, for lines and single pixels.
inline void RopPixel(Bitmap& dst, int x, int y, std::uint8_t op, std::uint32_t pattern,
                     std::uint32_t source) {
    std::uint32_t& d = dst.Row(y)[x];
    d = ApplyRop3(op, pattern, source, d) & dst.ValueMask();
}

// Calls f with the pattern as a plain constant when it is one, so that fills vectorise.
template <class F>
void WithPattern(const PatternPixels& pattern, F&& f) {
    if (pattern.IsConstant()) {
        f(ConstantPattern{pattern.ConstantValue()});
    } else {
        f(pattern);
    }
}

// Paints the clipped parts of [x0, x1) x [y0, y1) with a pattern through op; no source.
template <class Pattern>
void RopRect(const Clip& clip, Bitmap& dst, std::int64_t x0, std::int64_t y0, std::int64_t x1,
             std::int64_t y1, std::uint8_t op, const Pattern& pattern) {
    const std::int64_t top = std::max<std::int64_t>(y0, clip.Box().top);
    const std::int64_t bottom = std::min<std::int64_t>(y1, clip.Box().bottom);
    for (std::int64_t y = top; y < bottom; ++y) {
        clip.ForEachSpan(y, x0, x1, [&](int a, int b) {
            RopSpan(dst, static_cast<int>(y), a, b, op, pattern, NoSource{});
        });
    }
}

inline void RopRect(const Clip& clip, Bitmap& dst, std::int64_t x0, std::int64_t y0,
                    std::int64_t x1, std::int64_t y1, std::uint8_t op,
                    const PatternPixels& pattern) {
    WithPattern(pattern, [&](const auto& p) {
        RopRect<std::decay_t<decltype(p)>>(clip, dst, x0, y0, x1, y1, op, p);
    });
}

}  // namespace nomvex::gdi::raster

namespace nomvex::gdi::raster {

// Antialiased text: columns [x0, x1) of row y take the colour in proportion to their coverage
// (coverage[0] belongs to x0), blended channel by channel. On a monochrome bitmap a pixel
// covered at least half takes the colour's nearest of black and white.
inline void BlendSpan(Bitmap& dst, int y, int x0, int x1, const std::uint8_t* coverage,
                      COLORREF color) {
    std::uint32_t* row = dst.Row(y);
    const std::uint32_t fg = dst.ValueFor(color);
    if (dst.IsMonochrome()) {
        for (int x = x0; x < x1; ++x) {
            if (coverage[x - x0] >= 128) {
                row[x] = fg;
            }
        }
        return;
    }
    for (int x = x0; x < x1; ++x) {
        const std::uint32_t a = coverage[x - x0];
        if (a == 0) {
            continue;
        }
        if (a == 255) {
            row[x] = fg;
            continue;
        }
        const std::uint32_t d = row[x];
        std::uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const std::uint32_t f = (fg >> shift) & 0xFF;
            const std::uint32_t b = (d >> shift) & 0xFF;
            out |= ((f * a + b * (255 - a) + 127) / 255) << shift;
        }
        row[x] = out;
    }
}

}  // namespace nomvex::gdi::raster
