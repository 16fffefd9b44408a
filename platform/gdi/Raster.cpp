/*
 * Prepares what the pixel loops need before they run: a pen's operation as a ternary one, the clip
 * in device pixels, and a brush's colours as values of the target bitmap.
 */
#include "platform/gdi/Raster.h"

#include <climits>
#include <cstdint>

namespace nomvex::gdi::raster {

std::uint8_t Rop3FromRop2(int rop2) {
    // Bit (P << 1 | D) of rop2 - 1 is the result for pen bit P and destination bit D.
    const int table = (rop2 >= R2_BLACK && rop2 <= R2_WHITE ? rop2 : R2_COPYPEN) - 1;
    std::uint8_t op = 0;
    // The source bit of i is ignored, so the result never depends on a source. R2_XORPEN (7) gives
    // table 6, which sets bits 1, 3, 4 and 6: 0x5A.
    for (int i = 0; i < 8; ++i) {
        const int p = (i >> 2) & 1;
        const int d = i & 1;
        if ((table >> ((p << 1) | d)) & 1) {
            op |= static_cast<std::uint8_t>(1u << i);
        }
    }
    return op;
}

Clip::Clip(const DeviceContext& dc, const RECT* bound)
    : m_map(dc.Map()),
      m_box{0, 0, dc.Target().Width(), dc.Target().Height()},
      m_region(dc.State().clip ? &*dc.State().clip : nullptr) {
    // At scale 1 the context's own region is used without copying, so it must outlive the Clip.
    if (m_region && !m_map.IsIdentity()) {
        m_scaled = m_region->Scaled(m_map);
        m_region = &*m_scaled;
    }
    auto cut = [this](const RECT& r) {
        m_box.left = std::max(m_box.left, r.left);
        m_box.top = std::max(m_box.top, r.top);
        m_box.right = std::min(m_box.right, r.right);
        m_box.bottom = std::min(m_box.bottom, r.bottom);
    };
    if (bound) {
        // Scaled edges are 64-bit; clamping keeps a huge rectangle from wrapping round in RECT.
        auto at = [](std::int64_t v) {
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
        };
        cut(RECT{at(m_map.X().Edge(bound->left)), at(m_map.Y().Edge(bound->top)),
                 at(m_map.X().Edge(bound->right)), at(m_map.Y().Edge(bound->bottom))});
    }
    if (m_region) {
        cut(m_region->Bounds());
    }
}

PatternPixels::PatternPixels(const BrushPattern& pattern, const Bitmap& target, COLORREF text,
                             COLORREF bk, DeviceMap map)
    : m_pattern(&pattern), m_map(map) {
    switch (pattern.GetType()) {
        case BrushPattern::Type::Hollow:
            // Hollow also counts as constant, with value 0, so IsConstant alone does not tell it
            // from a solid brush.
            m_hollow = true;
            m_constant = true;
            break;
        case BrushPattern::Type::Solid:
            m_constant = true;
            m_value = target.ValueFor(pattern.Color());
            break;
        case BrushPattern::Type::MonochromePattern:
            // Pattern bits of 0 take the text colour and bits of 1 the background colour.
            m_zero = target.ValueFor(text);
            m_one = target.ValueFor(bk);
            break;
        case BrushPattern::Type::ColorPattern:
            m_toMonochrome = target.IsMonochrome();
            break;
    }
}

}  // namespace nomvex::gdi::raster
