// DrawStateA for bitmaps and icons, and DrawIconEx.

#include "platform/gdi/BlitCore.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <vector>

namespace nomvex::gdi {

namespace {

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
            out[x] = (mask[x] ? image[x] ^ kWhite : image[x]) != kWhite ? 1 : 0;
        }
    }
    return set;
}

// Paints the set pixels at (x, y) with a pattern.
void PaintSet(DeviceContext& dc, const std::vector<std::uint8_t>& set, int width, int height,
              std::int64_t x, std::int64_t y, const raster::PatternPixels& patternPixels) {
    const raster::Clip clip(dc);
    Bitmap& target = dc.Target();
    const std::uint8_t op = raster::RopIndex(PATCOPY);
    raster::WithPattern(patternPixels, [&](const auto& pattern) {
        for (int row = 0; row < height; ++row) {
            int col = 0;
            while (col < width) {
                while (col < width && !set[static_cast<std::size_t>(row) * width + col]) {
                    ++col;
                }
                const int start = col;
                while (col < width && set[static_cast<std::size_t>(row) * width + col]) {
                    ++col;
                }
                if (start < col) {
                    clip.ForEachSpan(y + row, x + start, x + col, [&](int a, int b) {
                        raster::RopSpan(target, static_cast<int>(y + row), a, b, op, pattern,
                                        raster::NoSource{});
                    });
                }
            }
        }
    });
}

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
    raster::Blit(dc, target, source);
}

}  // namespace

bool DrawStateA(const HDC& dc, const HBRUSH& brush, DRAWSTATEPROC, const HGDIOBJ& image, WPARAM,
                int x, int y, int cx, int cy, UINT flags) {
    if (!dc || !image) {
        return false;
    }
    const UINT type = flags & 0x000F;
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
    const int imageWidth = bitmap ? bitmap->Width() : icon->Width();
    const int imageHeight = bitmap ? bitmap->Height() : icon->Height();
    const int width = cx <= 0 ? imageWidth : std::min(cx, imageWidth);
    const int height = cy <= 0 ? imageHeight : std::min(cy, imageHeight);
    DeviceContext& target = *dc;
    const DcState& st = target.State();

    if (state == DSS_NORMAL) {
        if (bitmap) {
            CopyImage(target, *bitmap, x, y, width, height, width, height,
                      raster::RopIndex(SRCCOPY), st.textColor, st.bkColor);
        } else {
            CopyImage(target, icon->Mask(), x, y, width, height, width, height,
                      raster::RopIndex(SRCAND), RGB(0, 0, 0), RGB(255, 255, 255));
            CopyImage(target, icon->Image(), x, y, width, height, width, height,
                      raster::RopIndex(SRCINVERT), RGB(0, 0, 0), RGB(255, 255, 255));
        }
        return true;
    }

    const std::vector<std::uint8_t> set = SetPixels(bitmap.get(), icon.get(), width, height);
    if ((state & DSS_DISABLED) != 0) {
        const BrushPattern light = BrushPattern::Solid(GetSysColor(COLOR_3DHILIGHT));
        const BrushPattern shadow = BrushPattern::Solid(GetSysColor(COLOR_3DSHADOW));
        PaintSet(target, set, width, height, std::int64_t{x} + 1, std::int64_t{y} + 1,
                 raster::PatternPixels(light, target.Target(), st.textColor, st.bkColor));
        PaintSet(target, set, width, height, x, y,
                 raster::PatternPixels(shadow, target.Target(), st.textColor, st.bkColor));
        return true;
    }
    const Brush& paint = brush ? *brush : *st.brush;
    const raster::PatternPixels pattern(paint.Pattern(), target.Target(), st.textColor, st.bkColor);
    if (!pattern.IsHollow()) {
        PaintSet(target, set, width, height, x, y, pattern);
    }
    return true;
}

bool DrawIconEx(const HDC& dc, int x, int y, const HICON& icon, int cx, int cy, UINT step,
                const HBRUSH& background, UINT flags) {
    if (!dc || !icon || step != 0 || background || (flags & DI_NORMAL) == 0) {
        return false;
    }
    const int width = cx == 0 ? icon->Width() : cx;
    const int height = cy == 0 ? icon->Height() : cy;
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    if ((flags & DI_MASK) != 0) {
        CopyImage(*dc, icon->Mask(), x, y, icon->Width(), icon->Height(), width, height,
                  raster::RopIndex(SRCAND), black, white);
    }
    if ((flags & DI_IMAGE) != 0) {
        const DWORD rop = (flags & DI_MASK) != 0 ? SRCINVERT : SRCCOPY;
        CopyImage(*dc, icon->Image(), x, y, icon->Width(), icon->Height(), width, height,
                  raster::RopIndex(rop), black, white);
    }
    return true;
}

}  // namespace nomvex::gdi
