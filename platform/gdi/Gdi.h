#pragma once

// The raster layer: our own implementation of the Windows GDI and USER drawing calls that the
// program's custom controls make, with the pixels of their documented behaviour. Names and
// argument shapes follow Windows so that drawing code reads like its Windows original; the
// handles underneath are shared RAII handles (see Handle.h) and every object counts itself
// (CountLiveObjects). docs/raster-layer.md describes the calls and the readings they pin.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Constants.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DeviceMap.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Handle.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/StockObjects.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Types.h"

#include <type_traits>

namespace nomvex::gdi {

// ---- Objects -----------------------------------------------------------------------------

// Solid and null pens only; a width of 0 or 1 is one pixel. Other styles and widths give a
// null handle.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
// The whole bitmap repeats from the device origin; a monochrome one paints 0 in the text
// colour and 1 in the background colour of the context it paints in.
HBRUSH CreatePatternBrush(const HBITMAP& bitmap);

// planes must be 1 and bitsPerPixel 1 (monochrome) or 32 (colour). bits, when given, holds
// WORD-aligned rows, the leftmost pixel in the most significant bit, for 1 bit per pixel, and
// B, G, R, unused bytes for 32. Without bits the bitmap is black. A width or height of 0 gives
// a 1 x 1 monochrome bitmap; a negative size or one above Bitmap::kMaxSide gives null.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Of the format of the bitmap selected in dc: a new memory context holds a monochrome one.
// The new bitmap is black, width x height logical pixels at dc's device scale (so
// DeviceExtent(width, scale) device pixels across).
HBITMAP CreateCompatibleBitmap(const HDC& dc, int width, int height);

HFONT CreateFontIndirectA(const LOGFONTA* logFont);
HFONT CreateFontFromAttributes(const FontAttributes& attributes, int dpi = 96);

// Copies the mask and the image; mask and image must be given and of the same size, the mask
// monochrome.
HICON CreateIconIndirect(const ICONINFO* info);
// Copies of the icon's mask and image.
bool GetIconInfo(const HICON& icon, ICONINFO* info);

template <class T>
bool DeleteObject(Handle<T>& object) {
    static_assert(!std::is_same_v<T, DeviceContext>, "a device context is deleted by DeleteDC");
    if (!object) {
        return false;
    }
    object.reset();
    return true;
}
template <class T>
bool DeleteObject(Handle<T>&& object) {
    return DeleteObject(object);
}
inline bool DestroyIcon(HICON& icon) {
    return DeleteObject(icon);
}
inline bool DestroyIcon(HICON&& icon) {
    return DeleteObject(icon);
}

// ---- Device contexts ---------------------------------------------------------------------

// A memory context with the documented defaults and the stock 1 x 1 monochrome bitmap, at
// dc's device scale. dc may be null (compatible with the screen, scale 1).
HDC CreateCompatibleDC(const HDC& dc);
// A context over a surface's bitmap, which stays selected in it for its whole life. start
// gives its starting state (the form runtime gives a control surface its colours and a
// transparent background mode, and the device scale, for which the bitmap is
// DeviceExtent(logical size, scale) on a side); its bitmap field is ignored. Null when the
// bitmap is null or already selected in another context, or the scale is out of range.
HDC CreateSurfaceDC(const HBITMAP& surface, DcState start = {});
inline bool DeleteDC(HDC& dc) {
    if (!dc) {
        return false;
    }
    dc.reset();
    return true;
}
inline bool DeleteDC(HDC&& dc) {
    return DeleteDC(dc);
}

// Each returns the object it replaced. A bitmap can be selected into one memory context at a
// time (a stock bitmap into any), never into a surface context; a refused selection
// returns null and changes nothing.
HPEN SelectObject(const HDC& dc, const HPEN& pen);
HBRUSH SelectObject(const HDC& dc, const HBRUSH& brush);
HFONT SelectObject(const HDC& dc, const HFONT& font);
HBITMAP SelectObject(const HDC& dc, const HBITMAP& bitmap);
// Clips dc to a copy of the region, as SelectClipRgn; returns the region's complexity.
int SelectObject(const HDC& dc, const HRGN& region);
HGDIOBJ SelectObject(const HDC& dc, const HGDIOBJ& object);

// Each returns the previous value; CLR_INVALID or 0 for a null dc or a value out of range.
COLORREF SetTextColor(const HDC& dc, COLORREF color);
COLORREF SetBkColor(const HDC& dc, COLORREF color);
int SetBkMode(const HDC& dc, int mode);
int SetROP2(const HDC& dc, int rop2);
int SetStretchBltMode(const HDC& dc, int mode);
COLORREF GetTextColor(const HDC& dc);
COLORREF GetBkColor(const HDC& dc);
int GetBkMode(const HDC& dc);
int GetStretchBltMode(const HDC& dc);

// Device pixels per logical pixel (DeviceMap), from DeviceMap::kMinScale to kMaxScale; the
// previous scale, or 0 for a null dc or a refused scale. Coordinates already held (the
// clip region, the current position) stay logical. A memory context takes the scale of each
// bitmap selected into it.
double SetDeviceScale(const HDC& dc, double scale);
double GetDeviceScale(const HDC& dc);

// A null region removes the clip region. The region is copied.
int SelectClipRgn(const HDC& dc, const HRGN& region);

// ---- Regions -----------------------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// dst must exist; the three may be the same region. Returns the result's complexity, or ERROR
// for a missing region or an unknown mode (dst is then unchanged).
int CombineRgn(const HRGN& dst, const HRGN& a, const HRGN& b, int mode);
bool PtInRegion(const HRGN& region, int x, int y);
int GetRgnBox(const HRGN& region, RECT* box);
int OffsetRgn(const HRGN& region, int dx, int dy);

// ---- Drawing -----------------------------------------------------------------------------

bool MoveToEx(const HDC& dc, int x, int y, POINT* previous);
// From the current position up to, not including, (x, y), one pixel per column (or per row
// for steep lines) as the diamond rule picks it; ties go to the smaller y (or x).
bool LineTo(const HDC& dc, int x, int y);
// Rectangles that are empty or inverted paint nothing.
bool FillRect(const HDC& dc, const RECT* rect, const HBRUSH& brush);
bool FrameRect(const HDC& dc, const RECT* rect, const HBRUSH& brush);
// Inverts a dotted frame with the checkerboard brush ((x + y) odd takes the background
// colour, even the text colour), so that a second call restores the pixels.
bool DrawFocusRect(const HDC& dc, const RECT* rect);
bool SetPixelV(const HDC& dc, int x, int y, COLORREF color);
COLORREF GetPixel(const HDC& dc, int x, int y);
bool PatBlt(const HDC& dc, int x, int y, int width, int height, DWORD rop);

// ---- Block transfers ---------------------------------------------------------------------

// Colour to monochrome: source pixels of the source context's background colour become 1,
// all others 0. Monochrome to colour: 1 becomes the destination's background colour, 0 its
// text colour. Destination pixels whose source lies outside the source bitmap are left alone.
bool BitBlt(const HDC& dst, int x, int y, int width, int height, const HDC& src, int xSrc, int ySrc,
            DWORD rop);
// Scales by the destination's stretch mode; extents of different signs mirror.
bool StretchBlt(const HDC& dst, int x, int y, int width, int height, const HDC& src, int xSrc,
                int ySrc, int widthSrc, int heightSrc, DWORD rop);

// DST_BITMAP (image: a bitmap selected in no context) and DST_ICON (image: an icon), with
// DSS_NORMAL, DSS_MONO (the image's set pixels in brush, or in the context's brush when brush
// is null) and DSS_DISABLED (set pixels in COLOR_3DHILIGHT one pixel right and down, then in
// COLOR_3DSHADOW in place). Set pixels are those not white once the image is drawn on white.
// cx or cy of 0 takes the image's size; a smaller one crops. proc is not used by these types.
using DRAWSTATEPROC = bool (*)(const HDC&, LPARAM, WPARAM, int, int);
bool DrawStateA(const HDC& dc, const HBRUSH& brush, DRAWSTATEPROC proc, const HGDIOBJ& image,
                WPARAM wData, int x, int y, int cx, int cy, UINT flags);
// Draws an icon scaled to cx x cy (0 takes its size), deleting scan lines when shrinking.
// step must be 0 and background null.
bool DrawIconEx(const HDC& dc, int x, int y, const HICON& icon, int cx, int cy, UINT step,
                const HBRUSH& background, UINT flags);

// ---- Text --------------------------------------------------------------------------------

// UTF-8 text; count < 0 means up to the terminating NUL. With DT_CALCRECT nothing is drawn
// and rect becomes the text's extent, both margins included. Returns the text's height, or
// with DT_SINGLELINE and DT_VCENTER or DT_BOTTOM the offset from rect->top to its bottom; 0
// for a params whose cbSize is not 20.
int DrawTextExA(const HDC& dc, const char* text, int count, RECT* rect, UINT format,
                DRAWTEXTPARAMS* params);
int DrawTextA(const HDC& dc, const char* text, int count, RECT* rect, UINT format);
bool GetTextExtentPoint32A(const HDC& dc, const char* text, int count, SIZE* size);
bool GetTextMetricsA(const HDC& dc, TEXTMETRICA* metrics);

}  // namespace nomvex::gdi
