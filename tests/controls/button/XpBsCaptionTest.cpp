#include "ButtonFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace nomvex::controls {
namespace {

using gdi::RGB;
using test::ButtonFixture;
using Pixels = std::set<std::pair<int, int>>;

// The caption's extent as the text function measures it for the button: word-wrapped in the
// content width, margins of one average character width on each side.
gdi::SIZE Measured(const std::string& caption, const forms::FontDescription& font,
                   int contentWidth) {
    auto dc = gdi::CreateCompatibleDC(nullptr);
    auto bitmap = gdi::CreateBitmap(200, 100, 1, 32, nullptr);
    gdi::SelectObject(dc, bitmap);
    auto gdiFont = forms::FontObject(font).CreateGdiFont();
    gdi::SelectObject(dc, gdiFont);
    gdi::RECT rect{0, 0, contentWidth, 17};
    gdi::DRAWTEXTPARAMS params{20, 1, 1, 1, 0};
    gdi::DrawTextExA(dc, caption.c_str(), -1, &rect,
                     gdi::DT_CALCRECT | gdi::DT_WORDBREAK | gdi::DT_VCENTER | gdi::DT_CENTER,
                     &params);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

struct CaptionFixture : ButtonFixture {
    explicit CaptionFixture(const std::string& caption, int w = 81, int h = 25)
        : ButtonFixture(w, h) {
        forms::PropertyBag bag;
        bag.WriteText("caption", caption, "a default no caption has");
        bag.WriteInt32("buttonstyle", 3, 0);
        host.Site().Load(bag);
    }
    // The pixels that black text covers for the most part: at most a quarter of the
    // brightness of the face in the same row (taken left of any caption, at x = 5).
    Pixels Dark() {
        const auto sum = [](gdi::COLORREF c) {
            return gdi::GetRValue(c) + gdi::GetGValue(c) + gdi::GetBValue(c);
        };
        Pixels dark;
        const auto& image = host.Surface().Image();
        for (int y = 3; y < image.Height() - 3; ++y) {
            const int face = sum(image.ColorAt(5, y));
            for (int x = 6; x < image.Width() - 3; ++x) {
                if (4 * sum(image.ColorAt(x, y)) <= face) {
                    dark.insert({x, y});
                }
            }
        }
        return dark;
    }
};

TEST(XpBsCaption, TheCaptionIsCentredInTheContentRectangle) {
    CaptionFixture f("Open File");
    EXPECT_EQ(f.button->ContentRect(), (gdi::RECT{4, 4, 77, 21}));
    const auto size = Measured("Open File", {"MS Sans Serif", 8.25}, 73);
    const int left = 4 + (73 - size.cx) / 2, top = 4 + (17 - size.cy) / 2;
    EXPECT_EQ(f.button->CaptionRect(), (gdi::RECT{left, top, left + size.cx, top + size.cy}));
    EXPECT_FALSE(f.Dark().empty());  // and drawn
}

// The layout's own cases are worked out in its test; here, that the button hands it its
// picture's size and place, the caption as the text function measures it in the content
// width, and the picture rectangle of its previous paint.
TEST(XpBsCaption, TheButtonLaysOutItsOwnPictureAndMeasuredCaption) {
    struct Case {
        int position;
        int w, h, pw, ph;
    };
    const Case cases[] = {{0, 75, 75, 32, 32},
                          {1, 81, 25, 16, 16},
                          {2, 81, 25, 16, 16},
                          {3, 75, 75, 32, 32},
                          {9, 81, 25, 16, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        CaptionFixture f("Go", c.w, c.h);
        f.button->SetPictureSize(2);
        f.button->SetPicture(
            forms::Picture::FromBitmap(gdi::CreateBitmap(c.pw, c.ph, 1, 32, nullptr)));
        const gdi::RECT before = f.button->PictureRect();
        f.button->SetPicturePosition(c.position);
        LayoutInput in;
        in.width = c.w;
        in.height = c.h;
        in.hasPicture = true;
        in.hasCaption = true;
        in.place = static_cast<PicturePlace>(c.position);
        in.pictureWidth = c.pw;
        in.pictureHeight = c.ph;
        in.caption = Measured("Go", {"MS Sans Serif", 8.25}, c.w - 8);
        in.previousPicture = before;
        const ContentLayout expected = LayOutContent(in);
        EXPECT_EQ(f.button->PictureRect(), expected.picture);
        EXPECT_EQ(f.button->CaptionRect(), expected.caption);
    }
}

// Laid out when the font, the shown picture or the size changes, not by painting: a repaint
// leaves every rectangle as the change left it.
TEST(XpBsCaption, TheLayoutFollowsWhatItDependsOnAndPaintingOnlyReadsIt) {
    CaptionFixture f("Go");
    const forms::FontDescription big{"Tahoma", 12, true};
    forms::FontObject font(big);
    f.button->SetFont(font);
    const forms::FontDescription shown = f.host.Surface().Font();  // bold has its weight
    ASSERT_EQ(shown.name, "Tahoma");
    const auto bold = Measured("Go", shown, 73);
    ASSERT_NE(bold.cx, Measured("Go", {"MS Sans Serif", 8.25}, 73).cx);
    EXPECT_EQ(f.button->CaptionRect().right - f.button->CaptionRect().left, bold.cx);

    // The hover picture shown once the pointer is over the button moves the caption aside.
    f.button->SetPictureHover(
        forms::Picture::FromBitmap(gdi::CreateBitmap(32, 32, 1, 32, nullptr)));
    const gdi::RECT alone = f.button->CaptionRect();
    f.host.Site().MouseMove(0, 0, 10, 10);
    ASSERT_NE(f.button->Picture(), nullptr);
    LayoutInput in;
    in.width = 81;
    in.height = 25;
    in.hasPicture = true;
    in.hasCaption = true;
    in.pictureWidth = in.pictureHeight = 32;
    in.caption = bold;
    const ContentLayout hot = LayOutContent(in);
    EXPECT_EQ(f.button->CaptionRect(), hot.caption);
    EXPECT_EQ(f.button->PictureRect(), hot.picture);
    EXPECT_NE(hot.caption.left, alone.left);

    f.button->Refresh();
    EXPECT_EQ(f.button->CaptionRect(), hot.caption);
    EXPECT_EQ(f.button->PictureRect(), hot.picture);

    f.host.Site().Resized(120, 40);
    EXPECT_EQ(f.button->ContentRect(), (gdi::RECT{4, 4, 116, 36}));
    in.width = 120;
    in.height = 40;
    in.caption = Measured("Go", shown, 112);
    EXPECT_EQ(f.button->CaptionRect(), LayOutContent(in).caption);
}

TEST(XpBsCaption, APictureWithoutACaptionIsCentredAloneAndAWideWordReachesPastTheEdges) {
    CaptionFixture f("", 81, 25);
    f.button->SetPictureSize(0);
    f.button->SetPicture(forms::Picture::FromBitmap(gdi::CreateBitmap(8, 8, 1, 32, nullptr)));
    EXPECT_EQ(f.button->PictureRect(),
              (gdi::RECT{4 + (73 - 16) / 2, 4 + (17 - 16) / 2, 4 + 28 + 16, 4 + 16}));

    // One word wider than the content: centred all the same, truncating toward zero.
    CaptionFixture g("Incomprehensibilities", 30, 25);
    const auto size = Measured("Incomprehensibilities", {"MS Sans Serif", 8.25}, 22);
    ASSERT_GT(size.cx, 22);
    EXPECT_EQ(g.button->CaptionRect().left, 4 + (22 - static_cast<int>(size.cx)) / 2);
    EXPECT_LT(g.button->CaptionRect().left, 4);
}

TEST(XpBsCaption, APressedCaptionMovesOnePixelRightAndDown) {
    CaptionFixture f("Open");
    const Pixels atRest = f.Dark();
    ASSERT_GT(atRest.size(), 20u);
    f.host.Site().MouseDown(1, 0, 10, 10);
    Pixels shifted;
    for (const auto& [x, y] : atRest) {
        shifted.insert({x + 1, y + 1});
    }
    EXPECT_EQ(f.Dark(), shifted);
}

TEST(XpBsCaption, ADisabledCaptionIsEmbossed) {
    CaptionFixture f("Open");
    const Pixels enabled = f.Dark();
    f.button->SetEnabled(false);
    const auto& image = f.host.Surface().Image();
    int shadow = 0, highlight = 0, black = 0;
    for (const auto& [x, y] : enabled) {
        // Where the text was, the shadow copy lies; one pixel right and down, the highlight
        // copy shows wherever the shadow copy does not cover it.
        const auto here = image.ColorAt(x, y);
        shadow += here == RGB(128, 128, 128);
        black += here == RGB(0, 0, 0);
        if (!enabled.count({x + 1, y + 1})) {
            highlight += image.ColorAt(x + 1, y + 1) == RGB(255, 255, 255);
        }
    }
    EXPECT_GT(shadow, 0);
    EXPECT_GT(highlight, 0);
    EXPECT_EQ(black, 0);
}

TEST(XpBsCaption, TheAccessKeyIsUnderlined) {
    CaptionFixture plain("Open");
    CaptionFixture marked("&Open");
    const Pixels a = plain.Dark(), b = marked.Dark();
    std::vector<std::pair<int, int>> added;
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
    ASSERT_FALSE(added.empty());
    // The added pixels form one row under the first letter, below every pixel of the text.
    int lowest = 0, leftmost = 1000;
    for (const auto& [x, y] : a) {
        lowest = std::max(lowest, y);
        leftmost = std::min(leftmost, x);
    }
    for (const auto& [x, y] : added) {
        EXPECT_EQ(y, added.front().second);
        EXPECT_GE(x, leftmost - 1);  // the glyph's own edge is lighter
    }
    EXPECT_GT(added.front().second, lowest - 3);
    EXPECT_LT(added.size(), 12u);  // under one letter, not the word
}

}  // namespace
}  // namespace nomvex::controls
