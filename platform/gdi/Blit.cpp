// BitBlt and StretchBlt between device contexts.

#include "platform/gdi/BlitCore.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Raster.h"

namespace nomvex::gdi {

namespace {

// Gathers what both public calls need from the two contexts into a target and a source
// description, then hands them to raster::Blit.
bool Transfer(const HDC& dst, int x, int y, int width, int height, const HDC& src, int xSrc,
              int ySrc, int widthSrc, int heightSrc, DWORD rop, int stretchMode) {
    const std::uint8_t op = raster::RopIndex(rop);
    const bool usesSource = raster::UsesSource(op);
    // A null src is accepted when the operation does not read the source; the source description
    // then keeps its defaults.
    if (!dst || (usesSource && !src)) {
        return false;
    }
    raster::BlitTarget target;
    target.x = x;
    target.y = y;
    target.width = width;
    target.height = height;
    target.op = op;
    target.stretchMode = stretchMode;
    target.pattern = &dst->State().brush->Pattern();
    raster::BlitSource source;
    if (usesSource) {
        source.bitmap = &src->Target();
        // The source's background colour decides which colour pixels become 1 in a monochrome
        // destination; the destination's two colours paint a monochrome source's 0 and 1.
        source.bkColor = src->State().bkColor;
        source.zeroColor = dst->State().textColor;
        source.oneColor = dst->State().bkColor;
        source.x = xSrc;
        source.y = ySrc;
        source.width = widthSrc;
        source.height = heightSrc;
        source.scale = src->State().scale;
    }
    raster::Blit(*dst, target, source);
    return true;
}

}  // namespace

bool BitBlt(const HDC& dst, int x, int y, int width, int height, const HDC& src, int xSrc, int ySrc,
            DWORD rop) {
    // BitBlt copies without scaling or mirroring: negative extents copy nothing.
    if (width <= 0 || height <= 0) {
        // An empty copy succeeds on a valid destination, without looking at src.
        return dst != nullptr;
    }
    return Transfer(dst, x, y, width, height, src, xSrc, ySrc, width, height, rop, COLORONCOLOR);
}

bool StretchBlt(const HDC& dst, int x, int y, int width, int height, const HDC& src, int xSrc,
                int ySrc, int widthSrc, int heightSrc, DWORD rop) {
    // Needed before Transfer's own check, because the stretch mode is read through dst in the
    // call.
    if (!dst) {
        return false;
    }
    return Transfer(dst, x, y, width, height, src, xSrc, ySrc, widthSrc, heightSrc, rop,
                    dst->State().stretchMode);
}

}  // namespace nomvex::gdi
