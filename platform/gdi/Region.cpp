/*
 * Builds sets of pixels and combines them by cutting both inputs at all their edges. Combine
 * collects the top and bottom rows of both regions, and for each strip between neighbouring rows
 * looks up the two run lists with SpansAt and passes them to CombineSpans, which does the same
 * cutting along the columns. Keeps then decides each piece by the mode. Both levels join touching
 * equal results as they go, so the output stays in the one form that equality and Complexity
 * depend on.
 */
#include "platform/gdi/Region.h"

#include "platform/gdi/Constants.h"
#include "platform/gdi/DeviceMap.h"

#include <algorithm>
#include <cassert>

namespace nomvex::gdi {

namespace {

bool Keeps(int mode, bool inA, bool inB) {
    switch (mode) {
        case RGN_AND:
            return inA && inB;
        case RGN_OR:
            return inA || inB;
        case RGN_XOR:
            return inA != inB;
        case RGN_DIFF:
            return inA && !inB;
        default:
            // RGN_COPY does not come here, because Combine answers it before cutting anything.
            // Without asserts an unknown mode keeps no pixels.
            assert(false && "mode checked by the caller");
            return false;
    }
}

// Needs sorted runs: the first run that starts to the right of x ends the search. With [0, 5) and
// [10, 15), x = 7 passes the first run and stops at the second, since 7 < 10.
bool Covers(const std::vector<Region::Span>& spans, std::int32_t x) {
    for (const auto& s : spans) {
        if (x < s.left) {
            return false;
        }
        if (x < s.right) {
            return true;
        }
    }
    return false;
}

// The runs of one band of the result: every edge of either input splits the row, and each
// piece is kept or not by the mode.
std::vector<Region::Span> CombineSpans(const std::vector<Region::Span>& a,
                                       const std::vector<Region::Span>& b, int mode) {
    std::vector<std::int32_t> edges;
    edges.reserve(2 * (a.size() + b.size()));
    for (const auto* list : {&a, &b}) {
        for (const auto& s : *list) {
            edges.push_back(s.left);
            edges.push_back(s.right);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<Region::Span> out;
    // Neither input changes between two neighbouring edges, so testing the left edge decides the
    // whole piece. For [0, 10) and [5, 15) the edges are 0, 5, 10, 15, and RGN_XOR keeps [0, 5)
    // and [10, 15). Writing i + 1 < size also copes with an empty list, where size - 1 would wrap.
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const std::int32_t x = edges[i];
        if (!Keeps(mode, Covers(a, x), Covers(b, x))) {
            continue;
        }
        // Extends the last run when the pieces touch; otherwise RGN_OR of the runs above would
        // give three runs instead of [0, 15).
        if (!out.empty() && out.back().right == x) {
            out.back().right = edges[i + 1];
        } else {
            out.push_back({x, edges[i + 1]});
        }
    }
    return out;
}

// The result refers into r or to the shared empty list, so r must stay alive and unchanged while
// it is used.
const std::vector<Region::Span>& SpansAt(const Region& r, std::int32_t y) {
    static const std::vector<Region::Span> kNone;
    const Region::Band* band = r.BandAt(y);
    return band ? band->spans : kNone;
}

}  // namespace

Region::Region(const RECT& rect) {
    const std::int32_t left = std::min(rect.left, rect.right);
    const std::int32_t right = std::max(rect.left, rect.right);
    const std::int32_t top = std::min(rect.top, rect.bottom);
    const std::int32_t bottom = std::max(rect.top, rect.bottom);
    // A rectangle without width or height adds no band, so it equals a default region.
    if (left < right && top < bottom) {
        m_bands.push_back({top, bottom, {{left, right}}});
    }
}

const Region::Band* Region::BandAt(int y) const {
    // Bands are sorted and few; the first band that ends below y is the candidate.
    auto it = std::upper_bound(m_bands.begin(), m_bands.end(), y,
                               [](int value, const Band& b) { return value < b.bottom; });
    // The candidate may start below y. With bands [0, 10) and [20, 30), y = 10 finds the second
    // band, and 10 < 20 means the row lies in a gap.
    if (it == m_bands.end() || y < it->top) {
        return nullptr;
    }
    return &*it;
}

bool Region::Contains(int x, int y) const {
    const Band* band = BandAt(y);
    return band && Covers(band->spans, x);
}

RECT Region::Bounds() const {
    if (m_bands.empty()) {
        return {};
    }
    RECT r{m_bands.front().spans.front().left, m_bands.front().top,
           m_bands.front().spans.back().right, m_bands.back().bottom};
    // The order of the bands gives top and bottom directly, but any band may reach furthest left
    // or right, so all are visited. This relies on each band having at least one run.
    for (const auto& band : m_bands) {
        r.left = std::min(r.left, band.spans.front().left);
        r.right = std::max(r.right, band.spans.back().right);
    }
    return r;
}

int Region::Complexity() const {
    if (m_bands.empty()) {
        return NULLREGION;
    }
    return m_bands.size() == 1 && m_bands.front().spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void Region::Offset(int dx, int dy) {
    for (auto& band : m_bands) {
        band.top += dy;
        band.bottom += dy;
        for (auto& s : band.spans) {
            s.left += dx;
            s.right += dx;
        }
    }
}

Region Region::Scaled(const DeviceMap& map) const {
    if (map.IsIdentity()) {
        return *this;
    }
    // Edges are mapped, not widths, so an edge shared by two bands lands on one device row and
    // they still touch.
    auto x = [&](std::int32_t e) { return static_cast<std::int32_t>(map.X().Edge(e)); };
    auto y = [&](std::int32_t e) { return static_cast<std::int32_t>(map.Y().Edge(e)); };
    Region result = *this;
    for (auto& band : result.m_bands) {
        band.top = y(band.top);
        band.bottom = y(band.bottom);
        for (auto& s : band.spans) {
            s.left = x(s.left);
            s.right = x(s.right);
        }
    }
    return result;
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
    if (mode == RGN_COPY) {
        return a;
    }
    std::vector<std::int32_t> rows;
    for (const auto* r : {&a, &b}) {
        for (const auto& band : r->m_bands) {
            rows.push_back(band.top);
            rows.push_back(band.bottom);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    Region out;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        std::vector<Span> spans = CombineSpans(SpansAt(a, rows[i]), SpansAt(b, rows[i]), mode);
        if (spans.empty()) {
            continue;
        }
        // Bands join only when they touch and have the same runs. Two rectangles with columns [0,
        // 10) and rows [0, 10) and [5, 15) give strips at 0, 5 and 10 under RGN_OR, which become
        // one band [0, 15). A skipped empty strip leaves a gap that the bottom test sees.
        if (!out.m_bands.empty() && out.m_bands.back().bottom == rows[i] &&
            out.m_bands.back().spans == spans) {
            out.m_bands.back().bottom = rows[i + 1];
        } else {
            out.m_bands.push_back({rows[i], rows[i + 1], std::move(spans)});
        }
    }
    return out;
}

}  // namespace nomvex::gdi
