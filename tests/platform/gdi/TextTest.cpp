/*
 * Tests fonts and DrawTextExA without stored reference images. Expected sizes are computed from
 * GetTextExtentPoint32A and GetTextMetricsA, so they follow whichever font file is matched.
 * Expected pixels mostly come from a second canvas, on which the same text is drawn in a simpler
 * way at the place where it should appear. TextCanvas prepares each surface, Measure wraps the
 * DT_CALCRECT call, and SamePixels compares two results.
 */
#include "platform/gdi/Gdi.h"

#include "Pictures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace nomvex::gdi {
namespace {

using test::MakeCanvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The regular and bold face used by most tests; 8.25 points are 11 pixels at 96 dpi.
FontAttributes Sans(bool bold = false) {
    FontAttributes a;
    a.faceName = "DejaVu Sans";
    a.points = 8.25;
    a.bold = bold;
    return a;
}

// A white canvas with a font selected and transparent text, as on a control surface.
test::Canvas TextCanvas(int w, int h, const FontAttributes& font = Sans()) {
    auto c = MakeCanvas(w, h);
    SelectObject(c.dc, CreateFontFromAttributes(font));
    SetBkMode(c.dc, TRANSPARENT);
    return c;
}

// The length -1 means that the text runs to its terminating zero. The result is the sum of the
// advances, which may differ from the width of the ink.
int WidthOf(const HDC& dc, const char* text) {
    SIZE size;
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text, -1, &size));
    return size.cx;
}

TEXTMETRICA MetricsOf(const HDC& dc) {
    TEXTMETRICA tm;
    EXPECT_TRUE(GetTextMetricsA(dc, &tm));
    return tm;
}

// The rectangle is taken by value, so callers keep theirs and get the measured one back.
RECT Measure(const HDC& dc, const char* text, RECT rect, UINT format,
             DRAWTEXTPARAMS* params = nullptr) {
    DrawTextExA(dc, text, -1, &rect, format | DT_CALCRECT, params);
    return rect;
}

// Compares whole rows as 32-bit values, so both bitmaps must be colour bitmaps.
bool SamePixels(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        if (std::memcmp(a.Row(y), b.Row(y), sizeof(std::uint32_t) * a.Width()) != 0) {
            return false;
        }
    }
    return true;
}

// Columns [x0, x1) of row y all have the colour.
bool RowRunIs(const Bitmap& b, int y, int x0, int x1, COLORREF color) {
    for (int x = x0; x < x1; ++x) {
        if (b.ColorAt(x, y) != color) {
            return false;
        }
    }
    return true;
}

// Counts drawn pixels: against the colour of an untouched canvas, 0 means that nothing was
// painted.
int CountNot(const Bitmap& b, COLORREF color) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            n += b.ColorAt(x, y) != color ? 1 : 0;
        }
    }
    return n;
}

// Pixels are points * dpi / 72, rounded to the nearest: 8.25 * 96 / 72 = 11 exactly, and 8.25 *
// 120 / 72 = 13.75 becomes 14.
TEST(Font, PointSizesBecomeEmHeightsAt96Dpi) {
    EXPECT_EQ(PointsToPixels(8.25), 11);
    EXPECT_EQ(PointsToPixels(8), 11);  // 10.67 rounds up
    EXPECT_EQ(PointsToPixels(9), 12);
    EXPECT_EQ(PointsToPixels(12), 16);
    EXPECT_EQ(PointsToPixels(8.25, 120), 14);  // 13.75
    FontAttributes a = Sans(true);
    LOGFONTA lf = LogFontFromAttributes(a);
    // In a LOGFONT a negative height asks for the em height, a positive one for the height of the
    // cell.
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans");
    a.weight = 300;  // an explicit weight wins over bold
    EXPECT_EQ(LogFontFromAttributes(a).lfWeight, 300);

    auto c = TextCanvas(10, 10);
    const TEXTMETRICA tm = MetricsOf(c.dc);
    // The height without the internal leading is the em height, so the selected font really has
    // the 11 pixels asked for.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmAveCharWidth, WidthOf(c.dc, "x"));
}

TEST(Font, FontconfigPicksTheFile) {
    FontAttributes serif = Sans();
    serif.faceName = "DejaVu Serif";
    FontAttributes windowsFace = Sans();
    windowsFace.faceName = "Tahoma";  // not installed: fontconfig's best match
    const std::string sansFile = CreateFontFromAttributes(Sans())->MatchedFile();
    const std::string boldFile = CreateFontFromAttributes(Sans(true))->MatchedFile();
    const std::string serifFile = CreateFontFromAttributes(serif)->MatchedFile();
    const std::string tahomaFile = CreateFontFromAttributes(windowsFace)->MatchedFile();
    // Only differences between the files are checked, not their paths, which depend on the system.
    EXPECT_NE(sansFile, "");
    EXPECT_NE(serifFile, sansFile);
    EXPECT_NE(boldFile, sansFile);
    EXPECT_NE(tahomaFile, "");

    auto regular = TextCanvas(10, 10);
    auto bold = TextCanvas(10, 10, Sans(true));
    EXPECT_GT(WidthOf(bold.dc, "Open File"), WidthOf(regular.dc, "Open File"));
    FontAttributes big = Sans();
    // Twice the usual size, so the line height must grow.
    big.points = 16.5;
    auto large = TextCanvas(10, 10, big);
    EXPECT_GT(MetricsOf(large.dc).tmHeight, MetricsOf(regular.dc).tmHeight);
}

TEST(Font, ARuleFileMapsAFaceNameAndABrokenOneChangesNothing) {
    FontAttributes made = Sans();
    made.faceName = "Nomvex Rule Test Face";  // no such face: the default sans at first
    FontAttributes serif = Sans();
    serif.faceName = "DejaVu Serif";
    const std::string serifFile = CreateFontFromAttributes(serif)->MatchedFile();
    // Held until the end, to show that new rules do not change a font that already has its file.
    const HFONT before = CreateFontFromAttributes(made);
    // If the face were matched to the serif file from the start, the mapping below would prove
    // nothing.
    ASSERT_NE(before->MatchedFile(), serifFile);

    nomvex::test::TempFolder folder;
    // The elements are never closed, so this is not well-formed XML.
    folder.Write("broken.conf", "<fontconfig><alias><family>Nomvex Rule Test Face");
    folder.Write("maps.conf",
                 "<?xml version=\"1.0\"?><fontconfig><alias binding=\"same\">"
                 "<family>Nomvex Rule Test Face</family><accept><family>DejaVu Serif</family>"
                 "</accept></alias></fontconfig>");
    EXPECT_FALSE(AddFontRules(folder.PathOf("missing.conf")));
    EXPECT_FALSE(AddFontRules(folder.PathOf("broken.conf")));
    EXPECT_FALSE(AddFontRules(""));
    // After the refused files the same request still gets the same answer.
    EXPECT_EQ(CreateFontFromAttributes(made)->MatchedFile(), before->MatchedFile());

    // The test does not take the rules back. The invented face name keeps them away from the faces
    // that the other tests ask for.
    ASSERT_TRUE(AddFontRules(folder.PathOf("maps.conf")));
    // The request was answered before: the answer is asked again under the new rules.
    EXPECT_EQ(CreateFontFromAttributes(made)->MatchedFile(), serifFile);
    EXPECT_NE(before->MatchedFile(), serifFile);  // a font that had its face keeps it
}

TEST(DrawText, MeasuringIsStableIncludesBothMarginsAndDrawsNothing) {
    auto c = TextCanvas(120, 30);
    const int ave = MetricsOf(c.dc).tmAveCharWidth;
    const int height = MetricsOf(c.dc).tmHeight;
    const int text = WidthOf(c.dc, "Open File");
    const RECT area{4, 4, 77, 21};
    const UINT flags = DT_WORDBREAK | DT_VCENTER | DT_CENTER;

    DRAWTEXTPARAMS margins;
    margins.iTabLength = 1;
    margins.iLeftMargin = 1;
    margins.iRightMargin = 1;
    const RECT measured = Measure(c.dc, "Open File", area, flags, &margins);
    EXPECT_EQ(measured, Measure(c.dc, "Open File", area, flags, &margins));
    // Margins count in average character widths, one on each side here. The left and top edges
    // stay at 4: centring does not move the measured rectangle.
    EXPECT_EQ(measured, (RECT{4, 4, 4 + text + 2 * ave, 4 + height}));
    EXPECT_EQ(margins.uiLengthDrawn, 9u);
    // Checked after several measurements, none of which may have left a pixel.
    EXPECT_EQ(CountNot(*c.bitmap, kWhite), 0);

    DRAWTEXTPARAMS leftOnly;
    leftOnly.iLeftMargin = 2;
    // Two units on the left widen the result as much as one on each side.
    EXPECT_EQ(Measure(c.dc, "Open File", area, flags, &leftOnly).right, 4 + text + 2 * ave);
    EXPECT_EQ(Measure(c.dc, "Open File", area, flags).right, 4 + text);

    // Drawn with a left margin, the text moves right by one average width.
    auto plain = TextCanvas(120, 30);
    auto shifted = TextCanvas(120, 30);
    RECT at{10, 2, 110, 28};
    DrawTextExA(plain.dc, "Open File", -1, &at, DT_LEFT, nullptr);
    // Starts one average width further left, so that the margin of one unit brings the text back
    // to x = 10, where the plain one starts.
    RECT before{10 - ave, 2, 110, 28};
    DRAWTEXTPARAMS one;
    one.iLeftMargin = 1;
    DrawTextExA(shifted.dc, "Open File", -1, &before, DT_LEFT, &one);
    EXPECT_TRUE(SamePixels(*plain.bitmap, *shifted.bitmap));

    DRAWTEXTPARAMS wrongSize;
    // A structure that states the wrong size is refused: the call returns 0 and draws nothing. The
    // canvas is still blank at this point because it has only been used for measuring.
    wrongSize.cbSize = 16;
    RECT r = area;
    EXPECT_EQ(DrawTextExA(c.dc, "Open", -1, &r, DT_LEFT, &wrongSize), 0);
    EXPECT_EQ(CountNot(*c.bitmap, kWhite), 0);
}

TEST(DrawText, WordBreakMovesTheNextWordDownAtTheRightWidth) {
    auto c = TextCanvas(200, 60);
    const int height = MetricsOf(c.dc).tmHeight;
    const int full = WidthOf(c.dc, "Rename all");
    const int first = WidthOf(c.dc, "Rename");
    const int second = WidthOf(c.dc, "all");

    // A width equal to the text's is enough; the line breaks only when one pixel is missing, as in
    // the next case.
    const RECT fits = Measure(c.dc, "Rename all", RECT{0, 0, full, 50}, DT_WORDBREAK);
    EXPECT_EQ(fits, (RECT{0, 0, full, height}));
    const RECT breaks = Measure(c.dc, "Rename all", RECT{0, 0, full - 1, 50}, DT_WORDBREAK);
    // The width shrinks to that of the wider word, so the space at the break is not counted.
    EXPECT_EQ(breaks, (RECT{0, 0, std::max(first, second), 2 * height}));
    // Without the flag the text stays on one line; a line break still breaks it.
    EXPECT_EQ(Measure(c.dc, "Rename all", RECT{0, 0, 10, 50}, 0), (RECT{0, 0, full, height}));
    // The pair \r\n is one break: two lines, not three.
    EXPECT_EQ(Measure(c.dc, "Rename\r\nall", RECT{0, 0, 500, 50}, 0).bottom, 2 * height);
    EXPECT_EQ(Measure(c.dc, "Rename\nall", RECT{0, 0, 500, 50}, DT_SINGLELINE).bottom, height);

    // One word wider than the rectangle widens it and is not split.
    const int word = WidthOf(c.dc, "Supercalifragilistic");
    EXPECT_EQ(Measure(c.dc, "Supercalifragilistic", RECT{5, 0, 15, 50}, DT_WORDBREAK),
              (RECT{5, 0, 5 + word, height}));

    // The drawn second line starts a line height lower.
    RECT rect{0, 0, full - 1, 50};
    // The return value is the height of both lines. Only measuring came before on this canvas, so
    // it holds nothing but this text.
    EXPECT_EQ(DrawTextExA(c.dc, "Rename all", -1, &rect, DT_WORDBREAK, nullptr), 2 * height);
    // The reference: each word drawn by a call of its own, the second one line height lower.
    auto separate = TextCanvas(200, 60);
    RECT line1{0, 0, 200, 50};
    RECT line2{0, height, 200, 50};
    DrawTextExA(separate.dc, "Rename", -1, &line1, 0, nullptr);
    DrawTextExA(separate.dc, "all", -1, &line2, 0, nullptr);
    EXPECT_TRUE(SamePixels(*c.bitmap, *separate.bitmap));
}

TEST(DrawText, PrefixesUnderlineTheAccessKeyAndDoubledAmpersandsShowOne) {
    auto c = TextCanvas(100, 20);
    const TEXTMETRICA tm = MetricsOf(c.dc);
    // Row tmAscent is the first below the baseline, so the underline is expected in the second.
    const int underlineRow = tm.tmAscent + 1;
    const int o = WidthOf(c.dc, "O");
    // The prefix takes no width, a doubled one takes the width of a single ampersand, and
    // DT_NOPREFIX counts it as an ordinary character.
    EXPECT_EQ(Measure(c.dc, "&Open", RECT{0, 0, 100, 20}, 0).right, WidthOf(c.dc, "Open"));
    EXPECT_EQ(Measure(c.dc, "A&&B", RECT{0, 0, 100, 20}, 0).right, WidthOf(c.dc, "A&B"));
    EXPECT_EQ(Measure(c.dc, "&Open", RECT{0, 0, 100, 20}, DT_NOPREFIX).right,
              WidthOf(c.dc, "&Open"));

    // Returns only the bitmap. Its handle keeps it usable after the canvas and its context are
    // gone.
    auto draw = [](const char* text, UINT format) {
        auto canvas = TextCanvas(100, 20);
        RECT r{0, 0, 100, 20};
        DrawTextExA(canvas.dc, text, -1, &r, format, nullptr);
        return canvas.bitmap;
    };
    const HBITMAP plain = draw("Open", 0);
    const HBITMAP key = draw("&Open", 0);
    // The underline is one row, as wide as the key's advance, and nothing else changes.
    EXPECT_TRUE(RowRunIs(*key, underlineRow, 0, o, kBlack));
    // Shows that the letter itself has no ink in this row, so the black run above can only be the
    // underline.
    EXPECT_TRUE(RowRunIs(*plain, underlineRow, 0, o, kWhite));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (y != underlineRow || x >= o) {
                ASSERT_EQ(key->ColorAt(x, y), plain->ColorAt(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(SamePixels(*draw("A&&B", 0), *draw("A&B", DT_NOPREFIX)));
    EXPECT_TRUE(SamePixels(*draw("Open&", 0), *plain));  // a trailing '&' shows nothing
    // DT_HIDEPREFIX removes the ampersand and leaves out the underline.
    EXPECT_TRUE(SamePixels(*draw("&Open", DT_HIDEPREFIX), *plain));

    // With several keys on a line, only the last is underlined.
    const HBITMAP two = draw("&O&pen", 0);
    // The first key, O, stays without a line; the difference from the plain text below shows that
    // something was underlined elsewhere.
    EXPECT_TRUE(RowRunIs(*two, underlineRow, 0, o, kWhite));
    EXPECT_FALSE(SamePixels(*two, *plain));
}

TEST(DrawText, FillsTheBackgroundOnlyInOpaqueMode) {
    auto c = TextCanvas(60, 20);
    const int w = WidthOf(c.dc, "Exit");
    const int h = MetricsOf(c.dc).tmHeight;
    // Replaces the transparent mode that TextCanvas has set.
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(255, 0, 0));
    RECT r{2, 1, 60, 20};
    DrawTextExA(c.dc, "Exit", -1, &r, 0, nullptr);
    // The box of the text's advances and line height is red under the black text; a glyph's
    // ink may reach past it, but the fill does not.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 60; ++x) {
            const COLORREF p = c.bitmap->ColorAt(x, y);
            const bool inBox = x >= 2 && x < 2 + w && y >= 1 && y < 1 + h;
            if (inBox) {
                // Black ink over red gives shades between the two, so white here would be a gap in
                // the fill.
                EXPECT_NE(p, kWhite) << x << "," << y;
            } else {
                // Outside the box, black ink over white gives only greys. Unequal components would
                // be red that has spilled over.
                EXPECT_TRUE(GetRValue(p) == GetGValue(p) && GetGValue(p) == GetBValue(p))
                    << x << "," << y;
            }
        }
    }

    auto t = TextCanvas(60, 20);
    // The same background colour, but in transparent mode, where it must not show.
    SetBkColor(t.dc, RGB(255, 0, 0));
    DrawTextExA(t.dc, "Exit", -1, &r, 0, nullptr);
    EXPECT_GT(CountNot(*t.bitmap, kWhite), 0);
    // The top left pixel of the box holds no ink, so it shows the background alone: red in one
    // case, the untouched white in the other.
    EXPECT_EQ(c.bitmap->ColorAt(2, 1), RGB(255, 0, 0));
    EXPECT_EQ(t.bitmap->ColorAt(2, 1), kWhite);
}

TEST(DrawText, BlendsAntialiasedGlyphsInTheTextColour) {
    auto c = TextCanvas(60, 20);
    SetTextColor(c.dc, RGB(255, 0, 0));
    RECT r{0, 0, 60, 20};
    DrawTextExA(c.dc, "Save", -1, &r, 0, nullptr);
    int partial = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 60; ++x) {
            const COLORREF p = c.bitmap->ColorAt(x, y);
            // Red over white: red stays full, green and blue fall together.
            EXPECT_EQ(GetRValue(p), 255);
            EXPECT_EQ(GetGValue(p), GetBValue(p));
            // Counts pixels that are only partly covered. Without antialiasing each pixel would be
            // fully red or white and the count would stay 0.
            partial += GetGValue(p) > 0 && GetGValue(p) < 255 ? 1 : 0;
        }
    }
    EXPECT_GT(partial, 0);
    EXPECT_GT(CountNot(*c.bitmap, kWhite), 0);
}

TEST(DrawText, ClipsToTheRectangleUnlessToldNot) {
    auto c = TextCanvas(80, 20);
    RECT r{5, 2, 15, 8};  // far smaller than the text
    DrawTextExA(c.dc, "Wide caption", -1, &r, 0, nullptr);
    // Some ink must appear inside, or the check for clean surroundings would pass on an empty
    // canvas.
    EXPECT_GT(CountNot(*c.bitmap, kWhite), 0);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 80; ++x) {
            if (x < 5 || x >= 15 || y < 2 || y >= 8) {
                ASSERT_EQ(c.bitmap->ColorAt(x, y), kWhite) << x << "," << y;
            }
        }
    }
    auto n = TextCanvas(80, 20);
    DrawTextExA(n.dc, "Wide caption", -1, &r, DT_NOCLIP, nullptr);
    // With the same small rectangle, DT_NOCLIP has to leave more ink than the clipped call.
    EXPECT_GT(CountNot(*n.bitmap, kWhite), CountNot(*c.bitmap, kWhite));

    // Lines below the rectangle are not processed.
    auto lines = TextCanvas(80, 60);
    const int h = MetricsOf(lines.dc).tmHeight;
    // One and a half lines high: "b" begins inside and is processed although it is cut, while "c"
    // would begin at 2 * h, below the edge.
    RECT two{0, 0, 80, h + h / 2};
    DRAWTEXTPARAMS params;
    DrawTextExA(lines.dc, "a\nb\nc", -1, &two, 0, &params);
    // Counts "a", "b" and the two line breaks.
    EXPECT_EQ(params.uiLengthDrawn, 4u);  // the offset of "c"
}

TEST(DrawText, CentresLinesAndVerticallyCentresASingleLine) {
    auto c = TextCanvas(100, 40);
    const int w = WidthOf(c.dc, "Exit");
    const int h = MetricsOf(c.dc).tmHeight;
    // 21 spare columns: the text starts 10 in (halves truncate).
    RECT centred{0, 0, w + 21, 40};
    // The spare width is (w + 21) - w = 21, and 21 / 2 gives 10, the left edge of the reference
    // drawn below.
    DrawTextExA(c.dc, "Exit", -1, &centred, DT_CENTER, nullptr);
    auto left = TextCanvas(100, 40);
    RECT moved{10, 0, 100, 40};
    DrawTextExA(left.dc, "Exit", -1, &moved, DT_LEFT, nullptr);
    EXPECT_TRUE(SamePixels(*c.bitmap, *left.bitmap));

    auto v = TextCanvas(100, 40);
    RECT box{0, 3, 100, 3 + h + 9};
    // The box is 9 rows higher than the line, and 9 / 2 gives 4. The result runs from the top of
    // the box to the bottom of the text, hence 4 + h.
    EXPECT_EQ(DrawTextExA(v.dc, "Exit", -1, &box, DT_SINGLELINE | DT_VCENTER, nullptr), 4 + h);
    auto top = TextCanvas(100, 40);
    // The box starts at 3 and the text 4 rows lower, at 7.
    RECT lowered{0, 7, 100, 40};
    DrawTextExA(top.dc, "Exit", -1, &lowered, 0, nullptr);
    EXPECT_TRUE(SamePixels(*v.bitmap, *top.bitmap));

    // Without DT_SINGLELINE, DT_VCENTER does nothing.
    auto ignored = TextCanvas(100, 40);
    RECT high{0, 7, 100, 40};
    // If the flag had an effect, the text would move down within the 33 rows of this rectangle and
    // differ from the reference.
    DrawTextExA(ignored.dc, "Exit", -1, &high, DT_VCENTER, nullptr);
    EXPECT_TRUE(SamePixels(*ignored.bitmap, *top.bitmap));
}

TEST(DrawText, ReadsUtf8) {
    auto c = TextCanvas(10, 10);
    // The UTF-8 bytes of U+FFFD, the replacement character.
    const int replacement = WidthOf(c.dc, "\xEF\xBF\xBD");
    EXPECT_EQ(WidthOf(c.dc, "\xE9"), replacement);  // a Latin-1 byte is not UTF-8
    // These two bytes are the single character é. Had each been read as invalid, the width would
    // be that of two replacement characters.
    EXPECT_NE(WidthOf(c.dc, "\xC3\xA9"), 2 * replacement);
    // The prefix is removed in front of a character of more than one byte without damaging it.
    EXPECT_EQ(Measure(c.dc, "&\xC3\xA9t\xC3\xA9", RECT{0, 0, 100, 20}, 0).right,
              WidthOf(c.dc, "\xC3\xA9t\xC3\xA9"));
}

}  // namespace
}  // namespace nomvex::gdi
