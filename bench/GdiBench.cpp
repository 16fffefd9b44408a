// The cost of the raster layer's primitives on a button-sized surface (81 x 25 pixels), each
// called the way the button's paint steps call it, objects made and released every time, so
// that a whole button paint can later be compared with the sum of its parts.

#include "platform/gdi/Gdi.h"

#include <benchmark/benchmark.h>

namespace {

using namespace nomvex::gdi;

// As right and bottom bounds these are exclusive: the surface's pixels run from 0 to 80 across and
// from 0 to 24 down.
constexpr int kW = 81;
constexpr int kH = 25;

// One 32-bit bitmap with a context drawing on it. The bitmap's initializer runs before the
// constructor's body, which hands it to CreateSurfaceDC, so it must stay a default member
// initializer or be set first there.
struct Surface {
    HBITMAP bitmap = CreateBitmap(kW, kH, 1, 32, nullptr);
    HDC dc;
    Surface() {
        DcState start;
        start.bkColor = GetSysColor(COLOR_BTNFACE);
        start.bkMode = TRANSPARENT;
        dc = CreateSurfaceDC(bitmap, start);
    }
};

// The new pen stays selected on return, and the next call deletes it after swapping it out. The
// order matters: GDI does not delete a pen that is still selected. Width 0 gives a line one pixel
// wide.
void DrawLine(const HDC& dc, int x1, int y1, int x2, int y2, COLORREF color) {
    HPEN pen = CreatePen(PS_SOLID, 0, color);
    HGDIOBJ old = SelectObject(dc, pen);
    DeleteObject(old);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// The brush is passed to the call and never selected, so it can be deleted at once. Both calls
// leave out the right and bottom edges, so 0, 0, 81, 25 covers exactly the surface; FrameRect's
// border is one pixel wide, inside the rectangle.
void PaintRect(const HDC& dc, int l, int t, int r, int b, COLORREF color, bool fill) {
    HBRUSH brush = CreateSolidBrush(color);
    const RECT rect{l, t, r, b};
    if (fill) {
        FillRect(dc, &rect, brush);
    } else {
        FrameRect(dc, &rect, brush);
    }
    DeleteObject(brush);
}

void LineAcrossTheSurface(benchmark::State& state) {
    Surface s;
    // Only the loop's body is timed; the surface made above it is not counted.
    for (auto _ : state) {
        // LineTo leaves out its end point, so ending at x = 81 still paints the last pixel, 80.
        DrawLine(s.dc, 0, 12, kW, 12, RGB(200, 200, 200));
    }
}
BENCHMARK(LineAcrossTheSurface);

void DiagonalLine(benchmark::State& state) {
    Surface s;
    for (auto _ : state) {
        DrawLine(s.dc, 0, 0, kW, kH, RGB(200, 200, 200));
    }
}
BENCHMARK(DiagonalLine);

void GradientOfLines(benchmark::State& state) {
    // The rounded face's gradient: one line per row.
    Surface s;
    for (auto _ : state) {
        for (int i = 1; i <= kH; ++i) {
            // The colour darkens by one step a line, from (247, 247, 249) at i = 1 to (223, 223,
            // 225) at i = 25. Each line makes its own pen, so one iteration counts 25 pens.
            DrawLine(s.dc, 0, i, kW, i, RGB(248 - i, 248 - i, 250 - i));
        }
    }
}
BENCHMARK(GradientOfLines);

void FillTheSurface(benchmark::State& state) {
    Surface s;
    for (auto _ : state) {
        PaintRect(s.dc, 0, 0, kW, kH, RGB(212, 208, 200), true);
    }
}
BENCHMARK(FillTheSurface);

void FrameTheSurface(benchmark::State& state) {
    Surface s;
    for (auto _ : state) {
        PaintRect(s.dc, 0, 0, kW, kH, RGB(64, 64, 64), false);
    }
}
BENCHMARK(FrameTheSurface);

void FourCornerPixels(benchmark::State& state) {
    Surface s;
    for (auto _ : state) {
        // The pixels lie one in from each corner: (1, 1), (1, 23), (79, 1) and (79, 23). SetPixelV
        // does not return the colour set, unlike SetPixel.
        SetPixelV(s.dc, 1, 1, RGB(64, 64, 64));
        SetPixelV(s.dc, 1, kH - 2, RGB(64, 64, 64));
        SetPixelV(s.dc, kW - 2, 1, RGB(64, 64, 64));
        SetPixelV(s.dc, kW - 2, kH - 2, RGB(64, 64, 64));
    }
}
BENCHMARK(FourCornerPixels);

void FocusRectangle(benchmark::State& state) {
    Surface s;
    const RECT rect{4, 4, kW - 4, kH - 4};
    for (auto _ : state) {
        // GDI draws the focus rectangle by XOR, so each second iteration erases what the one
        // before drew.
        DrawFocusRect(s.dc, &rect);
    }
}
BENCHMARK(FocusRectangle);

void CutCornerRegion(benchmark::State& state) {
    const int w = kW, h = kH;
    // Each corner loses three pixels: two in its outermost row and one in the row next to it. At
    // the top right, {79, 0, 81, 1} takes x = 79 and 80 of row 0, and {80, 1, 81, 2} takes x = 80
    // of row 1.
    const RECT strips[] = {
        {0, 0, 2, 1}, {0, h - 1, 2, h},     {w - 2, 0, w, 1}, {w - 2, h - 1, w, h},
        {0, 1, 1, 2}, {0, h - 2, 1, h - 1}, {w - 1, 1, w, 2}, {w - 1, h - 2, w, h - 1},
    };
    for (auto _ : state) {
        HRGN region = CreateRectRgn(0, 0, w, h);
        for (const RECT& strip : strips) {
            HRGN work = CreateRectRgnIndirect(&strip);
            CombineRgn(region, region, work, RGN_DIFF);
            DeleteObject(work);
        }
        benchmark::DoNotOptimize(region);
    }
}
BENCHMARK(CutCornerRegion);

void FillThroughTheCutCornerClip(benchmark::State& state) {
    Surface s;
    // Taking two pixels off the top left is enough to make the clip more than one rectangle: row 0
    // from x = 2, then rows 1 to 24 in full. The clip is set before the loop, so only the fill
    // through it is timed.
    HRGN region = CreateRectRgn(0, 0, kW, kH);
    HRGN corner = CreateRectRgn(0, 0, 2, 1);
    CombineRgn(region, region, corner, RGN_DIFF);
    SelectClipRgn(s.dc, region);
    for (auto _ : state) {
        PaintRect(s.dc, 0, 0, kW, kH, RGB(212, 208, 200), true);
    }
}
BENCHMARK(FillThroughTheCutCornerClip);

void MemoryContextWithBitmap(benchmark::State& state) {
    Surface s;
    for (auto _ : state) {
        HDC memory = CreateCompatibleDC(s.dc);
        // Made compatible with the surface, not with the new memory context, which starts with a
        // monochrome bitmap and would give a monochrome one.
        HBITMAP bitmap = CreateCompatibleBitmap(s.dc, kW, kH);
        HGDIOBJ old = SelectObject(memory, bitmap);
        // GDI does not delete a bitmap that is still selected, so the old one goes back first.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
}
BENCHMARK(MemoryContextWithBitmap);

void BlitSurfaceSizedCopy(benchmark::State& state) {
    Surface s;
    HDC source = CreateCompatibleDC(s.dc);
    SelectObject(source, CreateCompatibleBitmap(s.dc, kW, kH));
    for (auto _ : state) {
        BitBlt(s.dc, 0, 0, kW, kH, source, 0, 0, SRCCOPY);
    }
}
BENCHMARK(BlitSurfaceSizedCopy);

void BlitColourToMonochromeMask(benchmark::State& state) {
    Surface s;
    HDC mask = CreateCompatibleDC(s.dc);
    SelectObject(mask, CreateBitmap(kW, kH, 1, 1, nullptr));
    // In a colour-to-monochrome copy, pixels of the source's background colour become 1 and the
    // others 0; here black is the colour looked for.
    SetBkColor(s.dc, RGB(0, 0, 0));
    for (auto _ : state) {
        BitBlt(mask, 0, 0, kW, kH, s.dc, 0, 0, SRCCOPY);
    }
}
BENCHMARK(BlitColourToMonochromeMask);

void BlitMonochromeAndIntoColour(benchmark::State& state) {
    Surface s;
    HDC mask = CreateCompatibleDC(s.dc);
    SelectObject(mask, CreateBitmap(kW, kH, 1, 1, nullptr));
    for (auto _ : state) {
        // The mask's 0 bits are taken as the destination's text colour and its 1 bits as its
        // background colour, here the button face set by Surface, before the AND.
        BitBlt(s.dc, 0, 0, kW, kH, mask, 0, 0, SRCAND);
    }
}
BENCHMARK(BlitMonochromeAndIntoColour);

// The button's transparent copy of a w x h picture: two masks, two colour work bitmaps,
// seven block transfers, everything released.
void MaskedBlit(const HDC& dst, const HDC& src, int w, int h, int dx, int dy, COLORREF t) {
    HDC m = CreateCompatibleDC(dst);
    HDC n = CreateCompatibleDC(dst);
    HDC k = CreateCompatibleDC(dst);
    HDC f = CreateCompatibleDC(dst);
    HBITMAP bm = CreateBitmap(w, h, 1, 1, nullptr);
    HBITMAP bn = CreateBitmap(w, h, 1, 1, nullptr);
    HBITMAP bk = CreateCompatibleBitmap(dst, w, h);
    HBITMAP bf = CreateCompatibleBitmap(dst, w, h);
    HGDIOBJ om = SelectObject(m, bm);
    HGDIOBJ on = SelectObject(n, bn);
    HGDIOBJ ok = SelectObject(k, bk);
    HGDIOBJ of = SelectObject(f, bf);
    // The background colour decides which pixels become 1 in m: those equal to t, the transparent
    // ones. It is put back after the copy because src belongs to the caller.
    const COLORREF old = SetBkColor(src, t);
    BitBlt(m, 0, 0, w, h, src, 0, 0, SRCCOPY);
    SetBkColor(src, old);
    BitBlt(n, 0, 0, w, h, m, 0, 0, NOTSRCCOPY);
    BitBlt(k, 0, 0, w, h, dst, dx, dy, SRCCOPY);
    // This relies on the fresh contexts' default colours, black text on white: a 1 bit keeps the
    // pixel and a 0 bit blackens it. So k keeps the destination where the picture is transparent,
    // and f below, through the inverse mask n, keeps the picture elsewhere.
    BitBlt(k, 0, 0, w, h, m, 0, 0, SRCAND);
    BitBlt(f, 0, 0, w, h, src, 0, 0, SRCCOPY);
    BitBlt(f, 0, 0, w, h, n, 0, 0, SRCAND);
    // In each place one side is black, so XOR joins them unchanged: a transparent pixel gives
    // destination XOR 0, an opaque one 0 XOR picture. The result reaches dst in one copy, with no
    // half-made state in between.
    BitBlt(k, 0, 0, w, h, f, 0, 0, SRCINVERT);
    BitBlt(dst, dx, dy, w, h, k, 0, 0, SRCCOPY);
    SelectObject(m, om);
    SelectObject(n, on);
    SelectObject(k, ok);
    SelectObject(f, of);
    DeleteObject(bm);
    DeleteObject(bn);
    DeleteObject(bk);
    DeleteObject(bf);
    DeleteDC(m);
    DeleteDC(n);
    DeleteDC(k);
    DeleteDC(f);
}

void MaskedCopyOf16x16Picture(benchmark::State& state) {
    Surface s;
    HDC picture = CreateCompatibleDC(s.dc);
    SelectObject(picture, CreateCompatibleBitmap(s.dc, 16, 16));
    for (auto _ : state) {
        MaskedBlit(s.dc, picture, 16, 16, 15, 4, RGB(0, 0, 0));
    }
}
BENCHMARK(MaskedCopyOf16x16Picture);

void Shrink32To16(benchmark::State& state) {
    Surface s;
    HDC source = CreateCompatibleDC(s.dc);
    SelectObject(source, CreateCompatibleBitmap(s.dc, 32, 32));
    HDC dest = CreateCompatibleDC(s.dc);
    SelectObject(dest, CreateCompatibleBitmap(s.dc, 16, 16));
    // StretchBlt uses the destination's mode. Halving the size, BLACKONWHITE combines the dropped
    // pixels with the kept ones by AND, while COLORONCOLOR just drops them.
    SetStretchBltMode(dest, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        StretchBlt(dest, 0, 0, 16, 16, source, 0, 0, 32, 32, SRCCOPY);
    }
}
BENCHMARK(Shrink32To16)->Arg(BLACKONWHITE)->Arg(COLORONCOLOR);

void Enlarge8x10To8x19(benchmark::State& state) {
    // A progress chunk stretched over the trough's height.
    Surface s;
    HDC source = CreateCompatibleDC(s.dc);
    SelectObject(source, CreateCompatibleBitmap(s.dc, 8, 10));
    SetStretchBltMode(s.dc, COLORONCOLOR);
    for (auto _ : state) {
        // kH - 6 is 19, so 10 rows become 19, at y = 3 to 21, while the width stays 8.
        StretchBlt(s.dc, 4, 3, 8, kH - 6, source, 0, 0, 8, 10, SRCCOPY);
    }
}
BENCHMARK(Enlarge8x10To8x19);

void DrawState16x16(benchmark::State& state) {
    Surface s;
    HBITMAP picture = CreateCompatibleBitmap(s.dc, 16, 16);
    HBRUSH brush = CreateSolidBrush(RGB(146, 146, 146));
    const UINT flags = static_cast<UINT>(state.range(0)) | DST_BITMAP;
    for (auto _ : state) {
        // A width and height of 0 mean the bitmap's own size. The brush counts only for DSS_MONO.
        DrawStateA(s.dc, brush, nullptr, picture, 0, 10, 4, 0, 0, flags);
    }
}
BENCHMARK(DrawState16x16)->Arg(DSS_NORMAL)->Arg(DSS_MONO)->Arg(DSS_DISABLED);

FontAttributes CaptionFont() {
    FontAttributes f;
    f.faceName = "Tahoma";
    f.points = 8.25;
    return f;
}

void MeasureCaption(benchmark::State& state) {
    Surface s;
    SelectObject(s.dc, CreateFontFromAttributes(CaptionFont()));
    DRAWTEXTPARAMS params;
    params.iTabLength = 1;
    params.iLeftMargin = 1;
    params.iRightMargin = 1;
    for (auto _ : state) {
        // Made anew each time, since the call takes the rectangle by address and may change it;
        // otherwise one iteration's result would be the next one's input.
        RECT rect{4, 4, kW - 4, kH - 4};
        DrawTextExA(s.dc, "Open File", -1, &rect, 0x0415, &params);
        benchmark::DoNotOptimize(rect);
    }
}
BENCHMARK(MeasureCaption);

void DrawCaption(benchmark::State& state) {
    Surface s;
    SelectObject(s.dc, CreateFontFromAttributes(CaptionFont()));
    DRAWTEXTPARAMS params;
    params.iTabLength = 1;
    params.iLeftMargin = 1;
    params.iRightMargin = 1;
    for (auto _ : state) {
        RECT rect{7, 6, 74, 19};
        // The ampersand is a prefix that underlines the O, and the length -1 means the text ends
        // at its null character.
        DrawTextExA(s.dc, "&Open File", -1, &rect, 0x0015, &params);
    }
}
BENCHMARK(DrawCaption);

void CreateAndMatchFont(benchmark::State& state) {
    // A new font object asking fontconfig for its face; the FreeType face is shared.
    for (auto _ : state) {
        HFONT font = CreateFontFromAttributes(CaptionFont());
        benchmark::DoNotOptimize(font->Face());
    }
}
BENCHMARK(CreateAndMatchFont);

}  // namespace
