// Making, selecting and releasing objects, and the state calls of device contexts.

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace nomvex::gdi {

namespace {

// Sides are checked before the zero case, so a negative side fails even next to a zero one. With a
// side of 0 the result is a 1 x 1 monochrome bitmap, whatever format was asked for.
HBITMAP NewBitmap(int width, int height, PixelFormat format) {
    if (width < 0 || height < 0 || width > Bitmap::kMaxSide || height > Bitmap::kMaxSide) {
        return nullptr;
    }
    if (width == 0 || height == 0) {
        return MakeHandle<Bitmap>(1, 1, PixelFormat::Monochrome);
    }
    return MakeHandle<Bitmap>(width, height, format);
}

// Rows hold one 32-bit word per pixel in either format, so one row copy serves masks and colour
// images. The scale has to be carried over too, since Icon reports its size through LogicalWidth
// and LogicalHeight.
HBITMAP CopyOf(const Bitmap& source) {
    HBITMAP copy = MakeHandle<Bitmap>(source.Width(), source.Height(), source.Format());
    for (int y = 0; y < source.Height(); ++y) {
        std::memcpy(copy->Row(y), source.Row(y), sizeof(std::uint32_t) * source.Width());
    }
    copy->SetScale(source.Scale());
    return copy;
}

}  // namespace

// Widths 0 and 1 give the same pen, as the width is not passed on; wider pens and other styles
// yield null.
HPEN CreatePen(int style, int width, COLORREF color) {
    if ((style != PS_SOLID && style != PS_NULL) || width < 0 || width > 1) {
        return nullptr;
    }
    return MakeHandle<Pen>(style, color);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return MakeHandle<Brush>(BrushPattern::Solid(color));
}

HBRUSH CreatePatternBrush(const HBITMAP& bitmap) {
    if (!bitmap) {
        return nullptr;
    }
    return MakeHandle<Brush>(BrushPattern::FromBitmap(*bitmap));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
        return nullptr;
    }
    HBITMAP bitmap = NewBitmap(width, height,
                               bitsPerPixel == 1 ? PixelFormat::Monochrome : PixelFormat::Color32);
    // A zero side has produced the 1 x 1 placeholder, for which the caller's bits describe no
    // pixel, so they are not read.
    if (!bitmap || !bits || width == 0 || height == 0) {
        return bitmap;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    if (bitsPerPixel == 1) {
        // Monochrome rows are padded to whole 16-bit words: a width of 17 gives (32 >> 4) << 1 = 4
        // bytes.
        const std::size_t stride = ((static_cast<std::size_t>(width) + 15) >> 4) << 1;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = bytes + stride * static_cast<std::size_t>(y);
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1, shifted
                // right by 5.
                bitmap->SetValue(x, y, (row[x >> 3] >> (7 - (x & 7))) & 1u);
            }
        }
    } else {
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = bytes + 4 * static_cast<std::size_t>(width) * y;
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = row + 4 * x;
                // Bytes come as blue, green, red and an ignored fourth: 10, 20, 30 (hex) become
                // 0x302010.
                bitmap->SetValue(x, y, p[0] | (p[1] << 8) | (p[2] << 16));
            }
        }
    }
    return bitmap;
}

HBITMAP CreateCompatibleBitmap(const HDC& dc, int width, int height) {
    if (!dc) {
        return nullptr;
    }
    const double scale = dc->State().scale;
    // Zero and negative sides are left to NewBitmap, which tells the placeholder from the failure.
    if (width <= 0 || height <= 0 || scale == 1.0) {
        return NewBitmap(width, height, dc->Target().Format());
    }
    // The logical sides are tested here because the clamp below would hide an excessive size. A
    // side that passes but outgrows kMaxSide once scaled is cut to kMaxSide instead of failing.
    if (width > Bitmap::kMaxSide || height > Bitmap::kMaxSide) {
        return nullptr;
    }
    HBITMAP bitmap =
        NewBitmap(std::min(DeviceExtent(width, scale), Bitmap::kMaxSide),
                  std::min(DeviceExtent(height, scale), Bitmap::kMaxSide), dc->Target().Format());
    if (bitmap) {
        bitmap->SetScale(scale);
    }
    return bitmap;
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
    if (!logFont) {
        return nullptr;
    }
    return MakeHandle<Font>(*logFont);
}

HFONT CreateFontFromAttributes(const FontAttributes& attributes, int dpi) {
    const LOGFONTA lf = LogFontFromAttributes(attributes, dpi);
    return CreateFontIndirectA(&lf);
}

// Both images must have the same pixel size and the mask must be monochrome. The icon keeps
// copies, so later drawing on the caller's bitmaps does not change it.
HICON CreateIconIndirect(const ICONINFO* info) {
    if (!info || !info->hbmMask || !info->hbmColor || !info->hbmMask->IsMonochrome() ||
        info->hbmMask->Width() != info->hbmColor->Width() ||
        info->hbmMask->Height() != info->hbmColor->Height()) {
        return nullptr;
    }
    return MakeHandle<Icon>(CopyOf(*info->hbmMask), CopyOf(*info->hbmColor));
}

bool GetIconInfo(const HICON& icon, ICONINFO* info) {
    if (!icon || !info) {
        return false;
    }
    info->fIcon = true;
    // The hotspot is not stored in the icon: it is worked out as the middle in logical pixels, so
    // widths 32 and 33 both give 16.
    info->xHotspot = static_cast<DWORD>(icon->Width() / 2);
    info->yHotspot = static_cast<DWORD>(icon->Height() / 2);
    // The caller receives fresh copies and may change them without touching the icon.
    info->hbmMask = CopyOf(icon->Mask());
    info->hbmColor = CopyOf(icon->Image());
    return true;
}

// Only the scale is inherited; pen, colours, clip and the rest start from DcState's defaults. A
// null dc is accepted and leaves the scale at its default as well.
HDC CreateCompatibleDC(const HDC& dc) {
    DcState state;
    if (dc) {
        state.scale = dc->State().scale;
    }
    return MakeHandle<DeviceContext>(DeviceContext::Type::Memory, std::move(state));
}

// The negated range test also turns away NaN, which fails both comparisons. A stock bitmap or one
// already selected into a context is refused, and surface replaces any bitmap that start carries.
HDC CreateSurfaceDC(const HBITMAP& surface, DcState start) {
    if (!surface || surface->IsStock() || surface->SelectedInto() ||
        !(start.scale >= DeviceMap::kMinScale && start.scale <= DeviceMap::kMaxScale)) {
        return nullptr;
    }
    start.bitmap = surface;
    return MakeHandle<DeviceContext>(DeviceContext::Type::Surface, std::move(start));
}

// The pen being replaced is returned so that the caller can select it back later. Null changes
// nothing; the brush and font overloads work alike.
HPEN SelectObject(const HDC& dc, const HPEN& pen) {
    if (!dc || !pen) {
        return nullptr;
    }
    return std::exchange(dc->State().pen, pen);
}

HBRUSH SelectObject(const HDC& dc, const HBRUSH& brush) {
    if (!dc || !brush) {
        return nullptr;
    }
    return std::exchange(dc->State().brush, brush);
}

HFONT SelectObject(const HDC& dc, const HFONT& font) {
    if (!dc || !font) {
        return nullptr;
    }
    return std::exchange(dc->State().font, font);
}

// Only memory contexts take another bitmap.
HBITMAP SelectObject(const HDC& dc, const HBITMAP& bitmap) {
    if (!dc || !bitmap || dc->GetType() != DeviceContext::Type::Memory) {
        return nullptr;
    }
    // A bitmap belongs to one context at a time, though selecting it again into the same one is
    // allowed.
    if (bitmap->SelectedInto() && bitmap->SelectedInto() != dc.get()) {
        return nullptr;
    }
    // The old handle is taken before SetBitmap replaces it in the state.
    HBITMAP previous = dc->State().bitmap;
    dc->SetBitmap(bitmap);
    return previous;
}

int SelectObject(const HDC& dc, const HRGN& region) {
    return region ? SelectClipRgn(dc, region) : ERROR;
}

// Picks the typed overload by the object's kind, so each kind keeps its own checks.
HGDIOBJ SelectObject(const HDC& dc, const HGDIOBJ& object) {
    if (!object) {
        return nullptr;
    }
    switch (object->Kind()) {
        case ObjectKind::Pen:
            return SelectObject(dc, HandleCast<Pen>(object));
        case ObjectKind::Brush:
            return SelectObject(dc, HandleCast<Brush>(object));
        case ObjectKind::Font:
            return SelectObject(dc, HandleCast<Font>(object));
        case ObjectKind::Bitmap:
            return SelectObject(dc, HandleCast<Bitmap>(object));
        case ObjectKind::Region:
            // The region overload returns an int, which cannot be passed on as an object, so null
            // here does not mean that the selection failed.
            SelectObject(dc, HandleCast<RegionObject>(object));
            return nullptr;
        case ObjectKind::Icon:
        case ObjectKind::DeviceContext:
            return nullptr;
    }
    return nullptr;
}

COLORREF SetTextColor(const HDC& dc, COLORREF color) {
    if (!dc) {
        return CLR_INVALID;
    }
    // The top byte is dropped before storing: 0xFF112233 is kept as 0x00112233.
    return std::exchange(dc->State().textColor, color & 0x00FFFFFFu);
}

COLORREF SetBkColor(const HDC& dc, COLORREF color) {
    if (!dc) {
        return CLR_INVALID;
    }
    return std::exchange(dc->State().bkColor, color & 0x00FFFFFFu);
}

// An unknown mode leaves the state as it was and returns 0, as do the other mode setters below.
int SetBkMode(const HDC& dc, int mode) {
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    return std::exchange(dc->State().bkMode, mode);
}

int SetROP2(const HDC& dc, int rop2) {
    if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE) {
        return 0;
    }
    return std::exchange(dc->State().rop2, rop2);
}

int SetStretchBltMode(const HDC& dc, int mode) {
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE) {
        return 0;
    }
    return std::exchange(dc->State().stretchMode, mode);
}

COLORREF GetTextColor(const HDC& dc) {
    return dc ? dc->State().textColor : CLR_INVALID;
}

COLORREF GetBkColor(const HDC& dc) {
    return dc ? dc->State().bkColor : CLR_INVALID;
}

int GetBkMode(const HDC& dc) {
    return dc ? dc->State().bkMode : 0;
}

int GetStretchBltMode(const HDC& dc) {
    return dc ? dc->State().stretchMode : 0;
}

// Returns the previous scale, or 0.0 when the context is null or the scale is out of range or NaN.
double SetDeviceScale(const HDC& dc, double scale) {
    if (!dc || !(scale >= DeviceMap::kMinScale && scale <= DeviceMap::kMaxScale)) {
        return 0.0;
    }
    const double previous = std::exchange(dc->State().scale, scale);
    // The selected bitmap must follow the context's scale, or its logical size would disagree with
    // what is drawn on it; a stock bitmap keeps its own.
    if (!dc->Target().IsStock()) {
        dc->Target().SetScale(scale);
    }
    return previous;
}

double GetDeviceScale(const HDC& dc) {
    return dc ? dc->State().scale : 0.0;
}

// Sets the current position without drawing; the old one is stored first, if the caller wants it.
bool MoveToEx(const HDC& dc, int x, int y, POINT* previous) {
    if (!dc) {
        return false;
    }
    if (previous) {
        *previous = dc->State().position;
    }
    dc->State().position = {x, y};
    return true;
}

}  // namespace nomvex::gdi
