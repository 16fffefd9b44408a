// Region calls, and clipping a context to a region.

#include "platform/gdi/Gdi.h"

namespace nomvex::gdi {

namespace {

// Windows keeps region coordinates to 27-bit signed values.
constexpr std::int64_t kRegionLimit = (std::int64_t{1} << 27) - 1;

// The limit is 134217727 on both sides of zero. Taking 64-bit values lets callers pass sums that
// would not fit in 32 bits.
bool InRegionRange(std::int64_t v) {
    return v >= -kRegionLimit && v <= kRegionLimit;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return MakeHandle<RegionObject>(Region(RECT{left, top, right, bottom}));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

int CombineRgn(const HRGN& dst, const HRGN& a, const HRGN& b, int mode) {
    // The destination must already exist, as its value is replaced rather than a new object made.
    // b may be null only for RGN_COPY, which does not read it.
    if (!dst || !a || mode < RGN_AND || mode > RGN_COPY || (mode != RGN_COPY && !b)) {
        return ERROR;
    }
    // Computed aside first, since dst may be a or b.
    Region result = mode == RGN_COPY ? a->Value() : Region::Combine(a->Value(), b->Value(), mode);
    dst->Value() = std::move(result);
    return dst->Value().Complexity();
}

bool PtInRegion(const HRGN& region, int x, int y) {
    return region && region->Value().Contains(x, y);
}

// An empty region is not an error: the box becomes all zero and the result is NULLREGION.
int GetRgnBox(const HRGN& region, RECT* box) {
    if (!region || !box) {
        return ERROR;
    }
    *box = region->Value().Bounds();
    return region->Value().Complexity();
}

int OffsetRgn(const HRGN& region, int dx, int dy) {
    if (!region) {
        return ERROR;
    }
    Region& r = region->Value();
    if (!r.IsEmpty()) {
        // Checking the bounds covers every band and run, and doing it before the move leaves the
        // region unchanged on ERROR. A right edge of 134217700 with dx = 100 gives 134217800,
        // which is refused.
        const RECT b = r.Bounds();
        if (!InRegionRange(std::int64_t{b.left} + dx) ||
            !InRegionRange(std::int64_t{b.right} + dx) ||
            !InRegionRange(std::int64_t{b.top} + dy) ||
            !InRegionRange(std::int64_t{b.bottom} + dy)) {
            return ERROR;
        }
        r.Offset(dx, dy);
    }
    return r.Complexity();
}

int SelectClipRgn(const HDC& dc, const HRGN& region) {
    if (!dc) {
        return ERROR;
    }
    // A null region removes the clip, whereas an empty region sets a clip without pixels and
    // returns NULLREGION.
    if (!region) {
        dc->State().clip.reset();
        return SIMPLEREGION;
    }
    dc->State().clip = region->Value();
    return region->Value().Complexity();
}

}  // namespace nomvex::gdi
