#pragma once

#include "platform/gdi/DeviceMap.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Types.h"

#include <cstdint>
#include <vector>

namespace nomvex::gdi {

// A set of pixels, kept as horizontal bands, each with its sorted runs of columns. The form is
// canonical (no empty bands, touching bands with the same runs merged), so two regions with
// the same pixels compare equal.
class Region {
public:
    struct Span {
        std::int32_t left;
        std::int32_t right;  // exclusive
        friend bool operator==(const Span&, const Span&) = default;
    };
    struct Band {
        std::int32_t top;
        std::int32_t bottom;  // exclusive
        std::vector<Span> spans;
        friend bool operator==(const Band&, const Band&) = default;
    };

    Region() = default;
    // The pixels x in [left, right), y in [top, bottom); swapped corners are put in order.
    explicit Region(const RECT& rect);

    bool IsEmpty() const { return m_bands.empty(); }
    bool Contains(int x, int y) const;
    // The smallest rectangle around every pixel; all zero for an empty region.
    RECT Bounds() const;
    // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
    int Complexity() const;
    const std::vector<Band>& Bands() const { return m_bands; }
    // The band that holds row y, or null.
    const Band* BandAt(int y) const;

    void Offset(int dx, int dy);
    // The region in the device pixels of a map: every edge moves to its device edge, which
    // keeps the canonical form (the mapping is strictly increasing).
    Region Scaled(const DeviceMap& map) const;

    // The CombineRgn modes RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF and RGN_COPY (a copy of a).
    static Region Combine(const Region& a, const Region& b, int mode);

    friend bool operator==(const Region&, const Region&) = default;

private:
    std::vector<Band> m_bands;
};

// A region as a layer object (HRGN).
class RegionObject final : public GdiObject {
public:
    explicit RegionObject(Region region = {})
        : GdiObject(ObjectKind::Region), m_region(std::move(region)) {}

    const Region& Value() const { return m_region; }
    Region& Value() { return m_region; }

private:
    Region m_region;
};

}  // namespace nomvex::gdi
