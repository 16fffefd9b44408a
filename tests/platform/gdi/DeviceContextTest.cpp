/*
 * Checks the state and lifetime rules of device contexts and the objects selected into them. A
 * context starts with stock objects, selecting an object hands back the one it replaces, and a
 * bitmap can sit in one context at a time. Surface contexts differ in that they draw into a bitmap
 * given at creation and refuse to exchange it. The last test counts live objects around a typical
 * sequence of create, select, draw and delete, so an object left behind shows up as a difference
 * in the counts.
 */
#include "platform/gdi/Gdi.h"

#include "Pictures.h"

#include <gtest/gtest.h>

namespace nomvex::gdi {
namespace {

using test::MakeCanvas;

TEST(DeviceContext, NewMemoryContextHasTheDocumentedDefaults) {
    HDC dc = CreateCompatibleDC(nullptr);
    const DcState& s = dc->State();
    EXPECT_EQ(s.bitmap->Width(), 1);
    EXPECT_EQ(s.bitmap->Height(), 1);
    EXPECT_TRUE(s.bitmap->IsMonochrome());
    EXPECT_TRUE(s.pen == GetStockObject(BLACK_PEN));
    EXPECT_TRUE(s.brush == GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(s.font == GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(s.textColor, RGB(0, 0, 0));
    EXPECT_EQ(s.bkColor, RGB(255, 255, 255));
    EXPECT_EQ(s.bkMode, OPAQUE);
    EXPECT_EQ(s.rop2, R2_COPYPEN);
    EXPECT_EQ(s.stretchMode, BLACKONWHITE);
    EXPECT_EQ(s.position, (POINT{0, 0}));
    EXPECT_FALSE(s.clip.has_value());
}

TEST(DeviceContext, CompatibleBitmapFollowsTheSelectedBitmap) {
    HDC fresh = CreateCompatibleDC(nullptr);
    // The format comes from the selected bitmap, and a fresh context holds the monochrome stock
    // one. Code that wants a colour bitmap has to ask with a context that already has a colour
    // bitmap.
    EXPECT_TRUE(CreateCompatibleBitmap(fresh, 8, 4)->IsMonochrome());

    HBITMAP surface = CreateBitmap(8, 4, 1, 32, nullptr);
    HDC surfaceDc = CreateSurfaceDC(surface);
    HBITMAP fromSurface = CreateCompatibleBitmap(surfaceDc, 8, 4);
    EXPECT_EQ(fromSurface->Format(), PixelFormat::Color32);
    EXPECT_EQ(fromSurface->Width(), 8);
    EXPECT_EQ(fromSurface->Height(), 4);

    HDC memory = CreateCompatibleDC(surfaceDc);
    EXPECT_TRUE(CreateCompatibleBitmap(memory, 2, 2)->IsMonochrome());  // still the stock one
    SelectObject(memory, fromSurface);
    EXPECT_EQ(CreateCompatibleBitmap(memory, 2, 2)->Format(), PixelFormat::Color32);

    // A zero side gives a 1x1 monochrome bitmap, even from a colour surface, while a negative side
    // gives null.
    HBITMAP empty = CreateCompatibleBitmap(surfaceDc, 0, 5);
    EXPECT_TRUE(empty->IsMonochrome());
    EXPECT_EQ(empty->Width(), 1);
    EXPECT_EQ(empty->Height(), 1);
    EXPECT_EQ(CreateCompatibleBitmap(surfaceDc, -1, 5), nullptr);
}

TEST(DeviceContext, SelectObjectReturnsWhatItReplaced) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN first = CreatePen(PS_SOLID, 0, RGB(1, 2, 3));
    HPEN second = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    EXPECT_TRUE(SelectObject(dc, first) == GetStockObject(BLACK_PEN));
    HGDIOBJ old = SelectObject(dc, second);
    EXPECT_TRUE(old == first);
    // Restoring through the generic handle, as drawing code does with what it kept.
    EXPECT_TRUE(SelectObject(dc, old) == second);
    EXPECT_TRUE(dc->State().pen == first);

    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    EXPECT_TRUE(SelectObject(dc, brush) == GetStockObject(WHITE_BRUSH));
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    EXPECT_TRUE(SelectObject(dc, bitmap) == StockBitmap());
    EXPECT_TRUE(SelectObject(dc, HBITMAP(StockBitmap())) == bitmap);

    EXPECT_EQ(SetTextColor(dc, RGB(10, 20, 30)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(dc, RGB(40, 50, 60)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // The refused call returns 0 and leaves the mode alone, so the TRANSPARENT set before is still
    // in force.
    EXPECT_EQ(SetBkMode(dc, 7), 0);  // not a mode: refused
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
    POINT previous;
    MoveToEx(dc, 3, 4, nullptr);
    MoveToEx(dc, 5, 6, &previous);
    EXPECT_EQ(previous, (POINT{3, 4}));
}

TEST(DeviceContext, ABitmapIsSelectedIntoOneContextAtATime) {
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(SelectObject(a, bitmap));
    // A refused selection returns null and changes nothing: b still holds its stock bitmap. A
    // surface context counts as a holder too, so making one over this bitmap fails as well.
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    EXPECT_TRUE(b->State().bitmap == StockBitmap());
    EXPECT_EQ(CreateSurfaceDC(bitmap), nullptr);

    // Selecting the stock bitmap is how a context lets go of its own. The stock one is exempt from
    // the single-context rule: a and b both hold it here.
    SelectObject(a, HBITMAP(StockBitmap()));
    EXPECT_TRUE(SelectObject(b, bitmap));
    // The release happens at DeleteDC, although the handle b is still in scope.
    DeleteDC(b);  // the bitmap is free again once its context is gone
    EXPECT_TRUE(SelectObject(a, bitmap));

    // A surface context keeps its bitmap for good.
    HDC surface = CreateSurfaceDC(CreateBitmap(4, 4, 1, 32, nullptr));
    EXPECT_EQ(SelectObject(surface, CreateBitmap(2, 2, 1, 32, nullptr)), nullptr);
    EXPECT_EQ(surface->Target().Width(), 4);
}

TEST(DeviceContext, SurfaceContextStartsWithTheGivenState) {
    HBITMAP bitmap = CreateBitmap(6, 3, 1, 32, nullptr);
    // A default-constructed state already carries the stock objects, so a caller sets just the
    // fields it wants to change.
    DcState start;
    start.textColor = RGB(0, 0, 128);
    start.bkColor = RGB(212, 208, 200);
    start.bkMode = TRANSPARENT;
    HDC dc = CreateSurfaceDC(bitmap, start);
    ASSERT_TRUE(dc);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 128));
    EXPECT_EQ(GetBkColor(dc), RGB(212, 208, 200));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_TRUE(dc->State().pen == GetStockObject(BLACK_PEN));  // the rest keeps the defaults

    SetPixelV(dc, 2, 1, RGB(7, 8, 9));
    EXPECT_EQ(bitmap->ColorAt(2, 1), RGB(7, 8, 9));  // drawing lands in the owner's bitmap
}

TEST(DeviceContext, CreateBitmapReadsWordAlignedRows) {
    // 17 pixels need 3 bytes, padded to 4: row 1 starts at byte 4.
    const unsigned char mono[] = {0x80, 0x00, 0x80, 0xEE, 0x40, 0x00, 0x00, 0xEE};
    HBITMAP m = CreateBitmap(17, 2, 1, 1, mono);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->IsMonochrome());
    for (int x = 0; x < 17; ++x) {
        EXPECT_EQ(m->Value(x, 0), (x == 0 || x == 16) ? 1u : 0u) << x;
        EXPECT_EQ(m->Value(x, 1), x == 1 ? 1u : 0u) << x;
    }

    const unsigned char color[] = {0x30, 0x20, 0x10, 0x00, 0xFF, 0x00, 0x80, 0x00};
    HBITMAP c = CreateBitmap(2, 1, 1, 32, color);
    EXPECT_EQ(c->ColorAt(0, 0), RGB(0x10, 0x20, 0x30));  // B, G, R bytes
    EXPECT_EQ(c->ColorAt(1, 0), RGB(0x80, 0x00, 0xFF));

    // The depth asked for is ignored when a side is zero: the result is the 1x1 monochrome bitmap,
    // not a 32-bit one.
    EXPECT_EQ(CreateBitmap(0, 3, 1, 32, nullptr)->Width(), 1);
    EXPECT_TRUE(CreateBitmap(0, 3, 1, 32, nullptr)->IsMonochrome());
    // A depth of 24, a second plane, a negative side and a side above kMaxSide are each refused
    // with null.
    EXPECT_EQ(CreateBitmap(2, 2, 1, 24, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(2, 2, 2, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(-2, 2, 1, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(Bitmap::kMaxSide + 1, 1, 1, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(3, 3, 1, 1, nullptr)->Value(1, 1), 0u);  // black when no bits
}

// The pattern of the button's picture step: memory contexts, bitmaps and brushes made for
// one operation and released at its end, with selections restored and not restored.
void MaskedPictureLikeOperation(const HDC& surface) {
    HDC a = CreateCompatibleDC(surface);
    HDC b = CreateCompatibleDC(surface);
    HBITMAP bitmapA = CreateCompatibleBitmap(surface, 8, 8);
    HBITMAP bitmapB = CreateCompatibleBitmap(surface, 4, 4);
    HGDIOBJ oldA = SelectObject(a, bitmapA);
    SelectObject(b, bitmapB);  // never restored: deleting b releases it
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    RECT all{0, 0, 8, 8};
    FillRect(a, &all, white);
    DeleteObject(white);
    SetStretchBltMode(b, COLORONCOLOR);
    StretchBlt(b, 0, 0, 4, 4, a, 0, 0, 8, 8, SRCCOPY);
    HBRUSH shadow = CreateSolidBrush(RGB(146, 146, 146));
    // Takes bitmapB out of b, so that DrawStateA gets a bitmap no context holds. The handle
    // returned, oldB, refers to that same bitmapB.
    HGDIOBJ oldB = SelectObject(b, HBITMAP(StockBitmap()));
    DrawStateA(surface, shadow, nullptr, bitmapB, 0, 1, 1, 0, 0, DSS_MONO | DST_BITMAP);
    DeleteObject(shadow);
    // Puts the stock bitmap back so that a no longer holds bitmapA when it is deleted.
    SelectObject(a, oldA);
    DeleteObject(bitmapA);
    DeleteObject(bitmapB);
    DeleteObject(oldB);
    DeleteDC(a);
    DeleteDC(b);
}

TEST(DeviceContext, ReleasedOperationsLeaveNoObjectsBehind) {
    HDC surface = CreateSurfaceDC(CreateBitmap(20, 10, 1, 32, nullptr));
    // The count is taken with the surface and its bitmap already alive, so they belong to the
    // baseline.
    const LiveObjects before = CountLiveObjects();
    MaskedPictureLikeOperation(surface);
    EXPECT_EQ(CountLiveObjects(), before);

    // A line's pen stays selected in the surface until the next line replaces it: the
    // caller holds it on purpose, and it is the only thing left.
    auto drawLine = [&](COLORREF color) {
        HPEN pen = CreatePen(PS_SOLID, 0, color);
        // On the first call this returns the stock black pen, on the second the pen of the first
        // line. Deleting it is what keeps the pens from piling up.
        HGDIOBJ old = SelectObject(surface, pen);
        DeleteObject(old);
        MoveToEx(surface, 0, 0, nullptr);
        LineTo(surface, 5, 0);
    };
    drawLine(RGB(1, 1, 1));
    drawLine(RGB(2, 2, 2));
    LiveObjects expected = before;
    // Two lines were drawn but one pen remains, since the second call released the first pen.
    expected.counts[static_cast<std::size_t>(ObjectKind::Pen)] += 1;
    EXPECT_EQ(CountLiveObjects(), expected);
    // LineTo leaves out its end point, so a line from 0 to 5 ends at column 4, the last pixel to
    // carry the second colour.
    EXPECT_EQ(surface->Target().ColorAt(4, 0), RGB(2, 2, 2));  // deleting did not unselect

    // The surface's bitmap was passed in as a temporary and the pen's local handle is gone, so the
    // context was the last holder of both. Deleting it lowers three counts by one.
    DeleteDC(surface);
    expected.counts[static_cast<std::size_t>(ObjectKind::Pen)] -= 1;
    expected.counts[static_cast<std::size_t>(ObjectKind::DeviceContext)] -= 1;
    expected.counts[static_cast<std::size_t>(ObjectKind::Bitmap)] -= 1;
    EXPECT_EQ(CountLiveObjects(), expected);

    // Stock objects are never counted and never deleted.
    HGDIOBJ stock = GetStockObject(WHITE_BRUSH);
    // Deleting a stock object reports success but does nothing, so drawing code may delete
    // whatever SelectObject returned without checking where it came from.
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_TRUE(GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(CountLiveObjects(), expected);
}

}  // namespace
}  // namespace nomvex::gdi
