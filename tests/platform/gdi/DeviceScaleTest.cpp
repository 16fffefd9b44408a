#include "platform/gdi/Gdi.h"

#include "Pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace nomvex::gdi {
namespace {

using test::LooksLike;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
const test::Legend kColours = {{'.', kWhite}, {'#', kBlack}, {'r', kRed}, {'b', kBlue}};

// A surface of width x height logical pixels at a scale, filled white.
struct Surface {
    Surface(int width, int height, double scale) {
        bitmap =
            CreateBitmap(DeviceExtent(width, scale), DeviceExtent(height, scale), 1, 32, nullptr);
        DcState start;
        start.scale = scale;
        dc = CreateSurfaceDC(bitmap, start);
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, CreateSolidBrush(kWhite));
    }
    HBITMAP bitmap;
    HDC dc;
};

// Every pixel of `small` as a factor x factor block of `big`.
::testing::AssertionResult IsEnlarged(const Bitmap& small, const Bitmap& big, int factor) {
    if (big.Width() != small.Width() * factor || big.Height() != small.Height() * factor) {
        return ::testing::AssertionFailure() << "size " << big.Width() << " x " << big.Height();
    }
    for (int y = 0; y < big.Height(); ++y) {
        for (int x = 0; x < big.Width(); ++x) {
            if (big.Value(x, y) != small.Value(x / factor, y / factor)) {
                return ::testing::AssertionFailure()
                       << "device pixel (" << x << ", " << y << ") is " << std::hex
                       << big.Value(x, y) << ", logical pixel is "
                       << small.Value(x / factor, y / factor);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A 4 x 4 picture at scale 1: the left half black, a red top-right and a blue bottom-right
// pixel, to show enlarging, mirroring and cropping.
HBITMAP SmallPicture() {
    return test::BitmapFromPicture(R"(
        ##.r
        ##..
        ##..
        ##.b)",
                                   kColours);
}

TEST(DeviceScale, AtAWholeScaleEveryCallDrawsEachLogicalPixelAsABlock) {
    // The same drawing at scale 1 and at 2 and 3: at a whole scale every rule in DeviceMap
    // (edges, one-pixel lines, patterns, pictures) gives each logical pixel a whole block.
    const std::vector<std::pair<const char*, std::function<void(const HDC&)>>> drawings = {
        {"fill and frame",
         [](const HDC& dc) {
             const RECT r{1, 2, 9, 7};
             FillRect(dc, &r, CreateSolidBrush(kBlue));
             FrameRect(dc, &r, CreateSolidBrush(kRed));
         }},
        {"pen lines in every direction",
         [](const HDC& dc) {
             SelectObject(dc, CreatePen(PS_SOLID, 1, kBlack));
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 11, 4);
             LineTo(dc, 3, 9);
             LineTo(dc, 3, 1);
             LineTo(dc, 10, 1);
         }},
        {"inverting pen over a fill",
         [](const HDC& dc) {
             const RECT r{2, 2, 8, 8};
             FillRect(dc, &r, CreateSolidBrush(kBlack));
             SetROP2(dc, R2_NOT);
             MoveToEx(dc, 0, 5, nullptr);
             LineTo(dc, 12, 3);
         }},
        {"focus rectangle",
         [](const HDC& dc) {
             const RECT r{1, 1, 10, 8};
             DrawFocusRect(dc, &r);
         }},
        {"pattern brush",
         [](const HDC& dc) {
             const std::uint8_t bits[] = {0x50, 0, 0xA0, 0, 0x50, 0, 0xA0, 0};
             const RECT r{0, 0, 12, 9};
             FillRect(dc, &r, CreatePatternBrush(CreateBitmap(4, 4, 1, 1, bits)));
         }},
        {"single pixels",
         [](const HDC& dc) {
             SetPixelV(dc, 0, 0, kRed);
             SetPixelV(dc, 11, 8, kBlue);
             SetPixelV(dc, 5, 4, kBlack);
         }},
        {"clip region",
         [](const HDC& dc) {
             HRGN clip = CreateRectRgn(2, 1, 6, 8);
             CombineRgn(clip, clip, CreateRectRgn(3, 3, 5, 5), RGN_DIFF);
             SelectClipRgn(dc, clip);
             const RECT r{0, 0, 12, 9};
             FillRect(dc, &r, CreateSolidBrush(kRed));
         }},
        {"picture enlarged, mirrored and cropped",
         [](const HDC& dc) {
             HDC memory = CreateCompatibleDC(nullptr);
             SelectObject(memory, SmallPicture());
             StretchBlt(dc, 0, 0, 8, 4, memory, 0, 0, 4, 4, SRCCOPY);
             StretchBlt(dc, 12, 4, -4, 4, memory, 0, 0, 4, 4, SRCCOPY);
             BitBlt(dc, 8, 0, 2, 3, memory, 2, 0, SRCCOPY);
         }},
        {"block transfer between scaled contexts",
         [](const HDC& dc) {
             HDC memory = CreateCompatibleDC(dc);
             HBITMAP scratch = CreateCompatibleBitmap(dc, 5, 5);
             SelectObject(memory, scratch);
             const RECT r{1, 1, 4, 3};
             FillRect(memory, &r, CreateSolidBrush(kRed));
             BitBlt(dc, 4, 2, 5, 5, memory, 0, 0, SRCCOPY);
             BitBlt(dc, 0, 0, 3, 3, memory, 1, 1, SRCINVERT);
         }},
        {"disabled and mono pictures",
         [](const HDC& dc) {
             HBITMAP picture = SmallPicture();
             DrawStateA(dc, nullptr, nullptr, picture, 0, 1, 1, 0, 0, DST_BITMAP | DSS_DISABLED);
             DrawStateA(dc, CreateSolidBrush(kBlue), nullptr, picture, 0, 7, 3, 3, 0,
                        DST_BITMAP | DSS_MONO);
         }},
    };
    for (const auto& [name, draw] : drawings) {
        SCOPED_TRACE(name);
        Surface one(12, 9, 1.0);
        draw(one.dc);
        for (const int factor : {2, 3}) {
            Surface scaled(12, 9, factor);
            draw(scaled.dc);
            EXPECT_TRUE(IsEnlarged(*one.bitmap, *scaled.bitmap, factor)) << "at " << factor;
        }
    }
}

TEST(DeviceScale, AtOneAndAHalfBordersHaveOneLineWidthAndFillsTileBetweenThem) {
    // 10 logical pixels are floor(15 + 1/2) = 15 device pixels. The borders are the outer
    // min(4, 10 / 4) = 2 logical pixels at each end, each floor(1.5) = 1 device pixel; the 6
    // between take the other 11, their edges 3..7 at 2 + round(i * 11 / 6) for i = 1..5:
    // 4 6 8 9 11. Edges 0..10 therefore lie at 0 1 2 4 6 8 9 11 13 14 15.
    Surface s(10, 10, 1.5);
    const RECT left{0, 0, 5, 10}, right{5, 0, 10, 10};
    FillRect(s.dc, &left, CreateSolidBrush(kBlue));
    FillRect(s.dc, &right, CreateSolidBrush(kRed));
    // A frame and a bevel line inside it on each side, as a raised border draws them.
    const RECT outer{0, 0, 10, 10}, inner{1, 1, 9, 9};
    FrameRect(s.dc, &outer, CreateSolidBrush(kBlack));
    FrameRect(s.dc, &inner, CreateSolidBrush(kWhite));
    EXPECT_TRUE(LooksLike(*s.bitmap, kColours, R"(
        ###############
        #.............#
        #.bbbbbbrrrrr.#
        #.bbbbbbrrrrr.#
        #.bbbbbbrrrrr.#
        #.bbbbbbrrrrr.#
        #.bbbbbbrrrrr.#
        #.bbbbbbrrrrr.#
        #.bbbbbbrrrrr.#
        #.bbbbbbrrrrr.#
        #.bbbbbbrrrrr.#
        #.bbbbbbrrrrr.#
        #.bbbbbbrrrrr.#
        #.............#
        ###############)"));

    // A pen line and single pixels in the borders are one device pixel too.
    SelectObject(s.dc, CreatePen(PS_SOLID, 1, kBlue));
    MoveToEx(s.dc, 8, 2, nullptr);
    LineTo(s.dc, 8, 8);
    SetPixelV(s.dc, 9, 5, kRed);
    for (int y = 4; y < 11; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(s.bitmap->ColorAt(12, y), kRed);  // logical column 7 ends at device 13
        EXPECT_EQ(s.bitmap->ColorAt(13, y), kBlue);
    }
    EXPECT_EQ(s.bitmap->ColorAt(14, 8), kRed);  // logical (9, 5) is device (14, 8)
    EXPECT_EQ(s.bitmap->ColorAt(14, 9), kBlack);
}

TEST(DeviceScale, ClipRegionsAndWindowRegionsMoveEdgeByEdge) {
    Region l(RECT{0, 0, 4, 2});
    l = Region::Combine(l, Region(RECT{0, 2, 2, 4}), RGN_OR);
    Region expected(RECT{0, 0, 6, 3});
    expected = Region::Combine(expected, Region(RECT{0, 3, 3, 6}), RGN_OR);
    // On a 4 x 4 bitmap at 1.5 (6 x 6 device pixels, borders of one logical pixel of one
    // device pixel), edges 0 1 2 3 4 lie at 0 1 3 5 6.
    EXPECT_EQ(l.Scaled(DeviceMap(1.5, 4, 4)), expected);
    EXPECT_EQ(l.Scaled(DeviceMap()), l);
}

TEST(DeviceScale, ContextsCarryTheScaleAndCompatibleBitmapsAreDeviceSized) {
    Surface s(20, 10, 2.0);
    EXPECT_EQ(GetDeviceScale(s.dc), 2.0);
    EXPECT_EQ(s.bitmap->LogicalWidth(), 20);

    HDC memory = CreateCompatibleDC(s.dc);
    EXPECT_EQ(GetDeviceScale(memory), 2.0);
    HBITMAP scratch = CreateCompatibleBitmap(s.dc, 7, 3);
    EXPECT_EQ(scratch->Width(), 14);
    EXPECT_EQ(scratch->Height(), 6);
    // A picture made from bits is at scale 1, and a context it is selected into reads it so.
    SelectObject(memory, SmallPicture());
    EXPECT_EQ(GetDeviceScale(memory), 1.0);
    SelectObject(memory, scratch);
    EXPECT_EQ(GetDeviceScale(memory), 2.0);

    // 7 logical pixels at 1.25 are floor(8.75 + 1/2) = 9 device pixels.
    EXPECT_EQ(DeviceExtent(7, 1.25), 9);
    EXPECT_EQ(LogicalExtent(9, 1.25), 7);

    for (const double refused : {0.0, 0.5, 8.5, -1.0, std::nan("")}) {
        EXPECT_EQ(SetDeviceScale(s.dc, refused), 0.0) << refused;
        EXPECT_EQ(GetDeviceScale(s.dc), 2.0);
        DcState start;
        start.scale = refused;
        EXPECT_EQ(CreateSurfaceDC(CreateBitmap(4, 4, 1, 32, nullptr), start), nullptr);
    }
    EXPECT_EQ(SetDeviceScale(s.dc, 1.5), 2.0);
    EXPECT_EQ(GetDeviceScale(s.dc), 1.5);
}

// The columns of a device row that hold ink (any pixel that is not white).
std::vector<int> InkColumns(const Bitmap& b) {
    std::vector<int> columns;
    for (int x = 0; x < b.Width(); ++x) {
        for (int y = 0; y < b.Height(); ++y) {
            if (b.ColorAt(x, y) != kWhite) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

TEST(DeviceScale, TextKeepsItsLayoutAndDrawsGlyphsAtTheDeviceSize) {
    LOGFONTA lf{};
    lf.lfHeight = -11;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    const char* text = "Open File and a longer caption";
    RECT measured1{0, 0, 60, 0}, measured2{0, 0, 60, 0};
    Surface one(60, 40, 1.0), two(60, 40, 2.0);
    SelectObject(one.dc, CreateFontIndirectA(&lf));
    SelectObject(two.dc, CreateFontIndirectA(&lf));
    // The layout is the logical face's: the same measured rectangle, the same line breaks.
    const UINT format = DT_WORDBREAK | DT_CENTER;
    EXPECT_EQ(DrawTextA(one.dc, text, -1, &measured1, format | DT_CALCRECT),
              DrawTextA(two.dc, text, -1, &measured2, format | DT_CALCRECT));
    EXPECT_EQ(measured1.right, measured2.right);
    EXPECT_EQ(measured1.bottom, measured2.bottom);
    ASSERT_GT(measured1.bottom, 11);  // it wraps

    RECT r1{0, 0, 60, 40}, r2{0, 0, 60, 40};
    DrawTextA(one.dc, text, -1, &r1, format);
    DrawTextA(two.dc, text, -1, &r2, format);
    // Each line starts where twice its logical start lies, give or take the glyphs' side
    // bearings at the two sizes.
    const std::vector<int> ink1 = InkColumns(*one.bitmap);
    const std::vector<int> ink2 = InkColumns(*two.bitmap);
    ASSERT_FALSE(ink1.empty());
    ASSERT_FALSE(ink2.empty());
    EXPECT_NEAR(ink2.front(), 2 * ink1.front(), 2);
    EXPECT_NEAR(ink2.back(), 2 * ink1.back() + 1, 3);
    // Drawn at the device size, not enlarged: some 2 x 2 block of device pixels is not of
    // one colour.
    int detailed = 0;
    for (int y = 0; y + 1 < two.bitmap->Height(); y += 2) {
        for (int x = 0; x + 1 < two.bitmap->Width(); x += 2) {
            const std::uint32_t v = two.bitmap->Value(x, y);
            if (two.bitmap->Value(x + 1, y) != v || two.bitmap->Value(x, y + 1) != v ||
                two.bitmap->Value(x + 1, y + 1) != v) {
                ++detailed;
            }
        }
    }
    EXPECT_GT(detailed, 20);
}

TEST(DeviceScale, AccessKeyUnderlineIsAOnePixelLine) {
    LOGFONTA lf{};
    lf.lfHeight = -11;
    // Logical rows alternate two and one device pixels at 1.5; starting the text one row
    // lower puts the underline on a row of the other kind.
    for (const int top : {0, 1}) {
        Surface s(40, 16, 1.5);
        SelectObject(s.dc, CreateFontIndirectA(&lf));
        RECT r{0, top, 40, 16};
        DrawTextA(s.dc, "&Open", -1, &r, DT_SINGLELINE | DT_PREFIXONLY);
        // Only the underline is drawn: one device row, floor(1.5).
        int rows = 0;
        for (int y = 0; y < s.bitmap->Height(); ++y) {
            for (int x = 0; x < s.bitmap->Width(); ++x) {
                if (s.bitmap->ColorAt(x, y) != kWhite) {
                    ++rows;
                    break;
                }
            }
        }
        EXPECT_EQ(rows, 1) << "text at row " << top;
    }
}

}  // namespace
}  // namespace nomvex::gdi
