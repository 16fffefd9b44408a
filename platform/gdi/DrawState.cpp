// DrawStateA for bitmaps and icons, and DrawIconEx.

#include "platform/gdi/BlitCore.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <vector>

namespace nomvex::gdi {

namespace {

// White is the same number in COLORREF and 0x00RRGGBB order, so it needs no conversion before the
// comparisons.
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// The image's pixels that are set once it is turned to monochrome: those that are not white
// after the image is drawn on white. For an icon that means its mask leaves the white alone
// and its image XORs over it.
std::vector<std::uint8_t> SetPixels(const Bitmap* bitmap, const Icon* icon, int width, int height) {
    std::vector<std::uint8_t> set(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = set.data() + static_cast<std::size_t>(y) * width;
        if (bitmap) {
            const std::uint32_t* row = bitmap->Row(y);
            const std::uint32_t white = bitmap->IsMonochrome() ? 1u : kWhite;
            for (int x = 0; x < width; ++x) {
                out[x] = row[x] != white ? 1 : 0;
            }
            continue;
        }
        const std::uint32_t* image = icon->Image().Row(y);
        const std::uint32_t* mask = icon->Mask().Row(y);
        for (int x = 0; x < width; ++x) {
            // With the mask set, image 0 leaves white and is not set, while a white image pixel
            // inverts to black and is set. With the mask clear the image value stands alone, so
            // black is set and white is not.
            out[x] = (mask[x] ? image[x] ^ kWhite : image[x]) != kWhite ? 1 : 0;
        }
    }
    return set;
}

// Paints the set pixels (setWidth x setHeight, in the image's device pixels) over the logical
// rectangle of width x height at (x, y), each destination device pixel taking the nearest
// set pixel; at one scale for both, pixel for pixel.
void PaintSet(DeviceContext& dc, const std::vector<std::uint8_t>& set, int setWidth, int setHeight,
              std::int64_t x, std::int64_t y, int width, int height,
              const raster::PatternPixels& patternPixels) {
    const raster::Clip clip(dc);
    Bitmap& target = dc.Target();
    // PATCOPY depends on the pattern alone, which is why the spans below can pass NoSource. Unset
    // pixels are never written and keep what the destination had.
    const std::uint8_t op = raster::RopIndex(PATCOPY);
    // Both edges are mapped and then subtracted, rather than scaling the width, so the painted
    // area ends exactly where a neighbour sharing that edge begins.
    const std::int64_t x0 = clip.X(x), x1 = clip.X(x + width);
    const std::int64_t y0 = clip.Y(y), y1 = clip.Y(y + height);
    const std::int64_t w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0 || setWidth <= 0 || setHeight <= 0) {
        return;
    }
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w));
    raster::WithPattern(patternPixels, [&](const auto& pattern) {
        for (std::int64_t r = 0; r < h; ++r) {
            const std::int64_t sr = r * setHeight / h;
            const std::uint8_t* from = set.data() + static_cast<std::size_t>(sr) * setWidth;
            for (std::int64_t c = 0; c < w; ++c) {
                // Integer division picks the sample: 3 set pixels over 5 destination pixels give
                // 0, 0, 1, 1, 2. With equal sizes the index is c itself.
                row[static_cast<std::size_t>(c)] = from[c * setWidth / w];
            }
            // Set pixels are gathered into half-open runs, so clipping and painting happen once
            // per run: 0 1 1 0 1 gives [1, 3) and [4, 5).
            std::int64_t col = 0;
            while (col < w) {
                while (col < w && !row[static_cast<std::size_t>(col)]) {
                    ++col;
                }
                const std::int64_t start = col;
                while (col < w && row[static_cast<std::size_t>(col)]) {
                    ++col;
                }
                // A row that ends in unset pixels leaves start equal to col, an empty run with
                // nothing to paint.
                if (start < col) {
                    // Clipping may split a run into several spans. It has to come before painting
                    // because pattern lookup relies on coordinates that are not negative.
                    clip.ForEachSpan(y0 + r, x0 + start, x0 + col, [&](int a, int b) {
                        raster::RopSpan(target, static_cast<int>(y0 + r), a, b, op, pattern,
                                        raster::NoSource{});
                    });
                }
            }
        }
    });
}

// Copies from the image's top left corner, stretching when the two sizes differ. The stretch mode
// is fixed here, so the context's own setting has no effect. The zero and one colours matter only
// for a monochrome image.
void CopyImage(DeviceContext& dc, const Bitmap& image, int x, int y, int width, int height,
               int destWidth, int destHeight, std::uint8_t op, COLORREF zero, COLORREF one) {
    raster::BlitTarget target;
    target.x = x;
    target.y = y;
    target.width = destWidth;
    target.height = destHeight;
    target.op = op;
    target.stretchMode = COLORONCOLOR;
    raster::BlitSource source;
    source.bitmap = &image;
    source.zeroColor = zero;
    source.oneColor = one;
    source.width = width;
    source.height = height;
    // The source size is in logical pixels, so Blit needs the image's own scale, which may differ
    // from the context's.
    source.scale = image.Scale();
    raster::Blit(dc, target, source);
}

}  // namespace

// A normal image is copied with its colours; a disabled or mono one is first reduced to set pixels
// by SetPixels, which PaintSet then fills with a pattern. Text and complex types, and the union
// state, return false before anything is drawn.
bool DrawStateA(const HDC& dc, const HBRUSH& brush, DRAWSTATEPROC, const HGDIOBJ& image, WPARAM,
                int x, int y, int cx, int cy, UINT flags) {
    if (!dc || !image) {
        return false;
    }
    const UINT type = flags & 0x000F;
    // Other state bits, such as DSS_RIGHT, are dropped here and do not change the result.
    const UINT state = flags & (DSS_UNION | DSS_DISABLED | DSS_MONO);
    if ((state & DSS_UNION) != 0) {
        return false;
    }
    const HBITMAP bitmap = type == DST_BITMAP ? HandleCast<Bitmap>(image) : nullptr;
    const HICON icon = type == DST_ICON ? HandleCast<Icon>(image) : nullptr;
    if (!bitmap && !icon) {
        return false;
    }
    // A bitmap selected in a context belongs to that context's drawing.
    if (bitmap && bitmap->SelectedInto()) {
        return false;
    }
    // Sizes are logical: a picture made at scale 1 is enlarged on a scaled context, one made
    // at the context's scale is copied pixel for pixel.
    const int imageWidth = bitmap ? bitmap->LogicalWidth() : icon->Width();
    const int imageHeight = bitmap ? bitmap->LogicalHeight() : icon->Height();
    // A smaller size crops and a larger one does not enlarge: for an image 32 wide, cx = 20 shows
    // the left 20 columns and cx = 50 shows 32.
    const int width = cx <= 0 ? imageWidth : std::min(cx, imageWidth);
    const int height = cy <= 0 ? imageHeight : std::min(cy, imageHeight);
    DeviceContext& target = *dc;
    const DcState& st = target.State();

    if (state == DSS_NORMAL) {
        if (bitmap) {
            CopyImage(target, *bitmap, x, y, width, height, width, height,
                      raster::RopIndex(SRCCOPY), st.textColor, st.bkColor);
        } else {
            // The mask goes first: its 1 bits keep the destination and its 0 bits turn it black,
            // ready for the image to be XORed in. In the other order the AND would erase the image
            // just drawn.
            CopyImage(target, icon->Mask(), x, y, width, height, width, height,
                      raster::RopIndex(SRCAND), RGB(0, 0, 0), RGB(255, 255, 255));
            CopyImage(target, icon->Image(), x, y, width, height, width, height,
                      raster::RopIndex(SRCINVERT), RGB(0, 0, 0), RGB(255, 255, 255));
        }
        return true;
    }

    const Bitmap& pixels = bitmap ? *bitmap : icon->Image();
    const DeviceMap imageMap(pixels.Scale(), pixels.LogicalWidth(), pixels.LogicalHeight());
    // SetPixels works in the image's device pixels, so the cropped logical size is mapped and
    // capped at the bitmap's edge. At scale 1.5 an image 16 wide has 24 device pixels, and a width
    // of 8 maps to 12.
    const int setWidth =
        static_cast<int>(std::min<std::int64_t>(imageMap.X().Edge(width), pixels.Width()));
    const int setHeight =
        static_cast<int>(std::min<std::int64_t>(imageMap.Y().Edge(height), pixels.Height()));
    const std::vector<std::uint8_t> set = SetPixels(bitmap.get(), icon.get(), setWidth, setHeight);
    const DeviceMap map = target.Map();
    // Tested before the mono case, so with both states given the disabled look wins and the brush
    // is ignored.
    if ((state & DSS_DISABLED) != 0) {
        const BrushPattern light = BrushPattern::Solid(GetSysColor(COLOR_3DHILIGHT));
        const BrushPattern shadow = BrushPattern::Solid(GetSysColor(COLOR_3DSHADOW));
        // The highlight lies one logical pixel down and right and must come first, so the shadow
        // covers it where they overlap and only an edge shows. Widening x and y before adding 1
        // avoids int overflow.
        PaintSet(target, set, setWidth, setHeight, std::int64_t{x} + 1, std::int64_t{y} + 1, width,
                 height,
                 raster::PatternPixels(light, target.Target(), st.textColor, st.bkColor, map));
        PaintSet(target, set, setWidth, setHeight, x, y, width, height,
                 raster::PatternPixels(shadow, target.Target(), st.textColor, st.bkColor, map));
        return true;
    }
    // Without a brush argument the context's selected brush paints the set pixels.
    const Brush& paint = brush ? *brush : *st.brush;
    const raster::PatternPixels pattern(paint.Pattern(), target.Target(), st.textColor, st.bkColor,
                                        map);
    // A hollow brush paints nothing, yet the call still succeeds.
    if (!pattern.IsHollow()) {
        PaintSet(target, set, setWidth, setHeight, x, y, width, height, pattern);
    }
    return true;
}

// Draws the mask and the image as two copies, either of which the flags can leave out. Frames
// other than the first, a background brush and flags naming neither part are refused before
// drawing.
bool DrawIconEx(const HDC& dc, int x, int y, const HICON& icon, int cx, int cy, UINT step,
                const HBRUSH& background, UINT flags) {
    if (!dc || !icon || step != 0 || background || (flags & DI_NORMAL) == 0) {
        return false;
    }
    // Zero means the icon's own size; another value stretches the whole icon, where DrawStateA
    // would crop it.
    const int width = cx == 0 ? icon->Width() : cx;
    const int height = cy == 0 ? icon->Height() : cy;
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    if ((flags & DI_MASK) != 0) {
        CopyImage(*dc, icon->Mask(), x, y, icon->Width(), icon->Height(), width, height,
                  raster::RopIndex(SRCAND), black, white);
    }
    if ((flags & DI_IMAGE) != 0) {
        // XOR suits the area the mask has just blackened. Without the mask pass it would mix with
        // the old destination, so the image alone is copied over it.
        const DWORD rop = (flags & DI_MASK) != 0 ? SRCINVERT : SRCCOPY;
        CopyImage(*dc, icon->Image(), x, y, icon->Width(), icon->Height(), width, height,
                  raster::RopIndex(rop), black, white);
    }
    return true;
}

}  // namespace nomvex::gdi
