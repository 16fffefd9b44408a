#pragma once

// Logical pixels (the controls' own) to device pixels (the bitmap's), for one scale. Every
// drawing call turns its coordinates into device pixels here and nowhere else; at scale 1
// every mapping is the identity, so no pixel moves.
//
// - An edge at logical e lies at device Edge(e) = floor(e * scale + 1/2). A rectangle
//   [l, r) covers device [Edge(l), Edge(r)), so rectangles that share an edge tile the device
//   pixels with no gap and no overlap: fills and gradient rows are placed this way.
// - A one-pixel line is LineWidth() = floor(scale) device pixels, the same everywhere, within the
// device span of its logical pixel,
//   pressed to the side of that span that faces the nearer edge of the bitmap (so a frame
//   touches the bitmap's edges on all four sides and bevels mirror). Lines in different
//   logical pixels never cover each other; where a span is wider than the line, the spare
//   device pixel keeps what was drawn under it.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nomvex::gdi {

class DeviceMap {
public:
    // Scales outside this range are refused by SetDeviceScale.
    static constexpr double kMinScale = 1.0;
    static constexpr double kMaxScale = 8.0;

    explicit DeviceMap(double scale = 1.0) : m_scale(scale), m_identity(scale == 1.0) {}

    double Scale() const { return m_scale; }
    bool IsIdentity() const { return m_identity; }

    std::int64_t Edge(std::int64_t e) const {
        if (m_identity) {
            return e;
        }
        return static_cast<std::int64_t>(std::floor(static_cast<double>(e) * m_scale + 0.5));
    }
    // The logical extent whose device extent is `device` (Edge is strictly increasing for
    // scales of at least 1, so there is one).
    std::int64_t Logical(std::int64_t device) const {
        if (m_identity) {
            return device;
        }
        return static_cast<std::int64_t>(std::ceil(static_cast<double>(device) / m_scale - 0.5));
    }
    // The logical pixel whose device span [Edge(i), Edge(i + 1)) holds device pixel d.
    std::int64_t Index(std::int64_t d) const {
        if (m_identity) {
            return d;
        }
        auto i = static_cast<std::int64_t>(std::floor((static_cast<double>(d) + 0.5) / m_scale));
        while (Edge(i) > d) {
            --i;
        }
        while (Edge(i + 1) <= d) {
            ++i;
        }
        return i;
    }
    // Device pixels of a one-pixel line.
    int LineWidth() const {
        return m_identity ? 1 : std::max(1, static_cast<int>(std::floor(m_scale)));
    }
    // The device columns [first, first + LineWidth()) of a one-pixel line in logical column
    // (or row) v of a bitmap `deviceExtent` device pixels across.
    std::int64_t LineStart(std::int64_t v, std::int64_t deviceExtent) const {
        if (m_identity) {
            return v;
        }
        const std::int64_t a = Edge(v);
        const std::int64_t b = Edge(v + 1);
        return a + b <= deviceExtent ? a : b - LineWidth();
    }

private:
    double m_scale;
    bool m_identity;
};

// The device size of a bitmap for a logical extent at a scale: a host makes a control's
// surface bitmap this size.
inline int DeviceExtent(int logical, double scale) {
    return static_cast<int>(DeviceMap(scale).Edge(logical));
}

}  // namespace nomvex::gdi
