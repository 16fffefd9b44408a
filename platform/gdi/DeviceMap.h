#pragma once

// Logical pixels (the controls' own) to device pixels (the bitmap's), for one scale and one
// bitmap. Every drawing call turns its coordinates into device pixels here and nowhere else;
// at scale 1 every mapping is the identity, so no pixel moves. docs/raster-layer.md gives the
// rules with examples.
//
// Along each axis a bitmap of n logical pixels has N = DeviceExtent(n, scale) device pixels.
// Within kBorder logical pixels of either end (fewer on a small bitmap: at most a quarter of
// it), where frames and bevels lie, every logical pixel is LineWidth() = floor(scale) device
// pixels wide, counted from that end; the logical pixels between take the rest of the
// device pixels, evenly, each edge rounded to the nearest device pixel. So a one-pixel line
// of a control's borders is the same whole number of device pixels on every side and at
// every size, and rectangles that share an edge tile the device pixels with no gap and no
// overlap. At a whole scale every logical pixel is scale device pixels wide.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nomvex::gdi {

// One axis of a DeviceMap.
class DeviceAxis {
public:
    static constexpr std::int64_t kBorder = 4;

    DeviceAxis() = default;
    DeviceAxis(double scale, std::int64_t logicalExtent)
        : m_identity(scale == 1.0),
          m_line(std::max(1, static_cast<int>(std::floor(scale)))),
          m_n(std::max<std::int64_t>(logicalExtent, 0)) {
        if (m_identity) {
            return;
        }
        m_device = Uniform(scale, m_n);
        m_border = std::min<std::int64_t>(kBorder, m_n / 4);
        m_inner = m_n - 2 * m_border;
        m_innerDevice = m_device - 2 * m_border * m_line;
        if (m_inner <= 0 || m_innerDevice < m_inner) {
            // Too small for borders of their own: every pixel at the interior's rate.
            m_border = 0;
            m_inner = std::max<std::int64_t>(m_n, 1);
            m_innerDevice = std::max<std::int64_t>(m_device, 1);
        }
    }

    // floor(n * scale + 1/2): the device extent of n logical pixels.
    static std::int64_t Uniform(double scale, std::int64_t n) {
        return static_cast<std::int64_t>(std::floor(static_cast<double>(n) * scale + 0.5));
    }

    bool IsIdentity() const { return m_identity; }
    int LineWidth() const { return m_identity ? 1 : m_line; }

    // The device position of logical edge e (outside the bitmap at the borders' rate).
    std::int64_t Edge(std::int64_t e) const {
        if (m_identity) {
            return e;
        }
        if (e <= m_border) {
            return e * m_line;
        }
        if (e >= m_n - m_border) {
            return m_device - (m_n - e) * m_line;
        }
        const std::int64_t i = e - m_border;
        // Rounded to nearest, halves up, in whole numbers.
        return m_border * m_line + (2 * i * m_innerDevice + m_inner) / (2 * m_inner);
    }

    // The logical pixel whose device span [Edge(i), Edge(i + 1)) holds device pixel d.
    std::int64_t Index(std::int64_t d) const {
        if (m_identity) {
            return d;
        }
        // Edge is strictly increasing: a search between bounds that hold for any rate >= 1.
        std::int64_t lo = std::min<std::int64_t>(d, 0) - 1;
        std::int64_t hi = std::max<std::int64_t>(d, m_n) + 1;
        while (hi - lo > 1) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            (Edge(mid) <= d ? lo : hi) = mid;
        }
        return lo;
    }

private:
    bool m_identity = true;
    int m_line = 1;
    std::int64_t m_n = 0;
    std::int64_t m_device = 0;
    std::int64_t m_border = 0;
    std::int64_t m_inner = 1;
    std::int64_t m_innerDevice = 1;
};

class DeviceMap {
public:
    // Scales outside this range are refused by SetDeviceScale.
    static constexpr double kMinScale = 1.0;
    static constexpr double kMaxScale = 8.0;

    DeviceMap() = default;
    // For a bitmap of width x height logical pixels.
    DeviceMap(double scale, std::int64_t width, std::int64_t height)
        : m_scale(scale), m_x(scale, width), m_y(scale, height) {}

    double Scale() const { return m_scale; }
    bool IsIdentity() const { return m_x.IsIdentity(); }
    const DeviceAxis& X() const { return m_x; }
    const DeviceAxis& Y() const { return m_y; }
    int LineWidth() const { return m_x.LineWidth(); }

private:
    double m_scale = 1.0;
    DeviceAxis m_x;
    DeviceAxis m_y;
};

// The device size of a bitmap for a logical extent at a scale: a host makes a control's
// surface bitmap this size.
inline int DeviceExtent(int logical, double scale) {
    return scale == 1.0 ? logical : static_cast<int>(DeviceAxis::Uniform(scale, logical));
}

// The logical extent of a bitmap `device` pixels across at a scale (DeviceExtent's inverse:
// it is strictly increasing for scales of at least 1).
inline int LogicalExtent(int device, double scale) {
    if (scale == 1.0) {
        return device;
    }
    auto n = static_cast<std::int64_t>(std::ceil(static_cast<double>(device) / scale - 0.5));
    while (n > 0 && DeviceAxis::Uniform(scale, n) > device) {
        --n;
    }
    while (DeviceAxis::Uniform(scale, n + 1) <= device) {
        ++n;
    }
    return static_cast<int>(n);
}

}  // namespace nomvex::gdi
