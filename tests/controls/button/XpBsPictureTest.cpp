// The picture step: where the picture is drawn in each state, the mask colour, the scaling
// before the mask, icons with their own transparency, the disabled and hot forms, pictures
// whose stored size is not their bitmap's, kinds that are not drawn, and the hover picture.

#include "ButtonFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace nomvex::controls {
namespace {

using gdi::COLORREF;
using gdi::RGB;
using test::ButtonFixture;

constexpr COLORREF kFace = RGB(200, 200, 200);  // BackColor here
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kSilhouette = RGB(146, 146, 146);
// From the fixed table: the disabled form's two colours, and style 2's hot face from the
// highlight RGB(10, 36, 106).
constexpr COLORREF kEmbossLight = RGB(255, 255, 255);
constexpr COLORREF kEmbossShadow = RGB(128, 128, 128);
constexpr COLORREF kHotFace = RGB(181, 190, 214);

gdi::HBITMAP BitmapOf(int width, int height, const std::function<COLORREF(int, int)>& pixel) {
    std::vector<std::uint32_t> bits;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bits.push_back(gdi::ColorToDevice(pixel(x, y)));
        }
    }
    return gdi::CreateBitmap(width, height, 1, 32, bits.data());
}

forms::PictureRef Solid(int size, COLORREF color) {
    return forms::Picture::FromBitmap(BitmapOf(size, size, [&](int, int) { return color; }));
}

// An 8 x 8 icon: its left half opaque red but for a black pixel at (1, 1) and a white one at
// (2, 2); its right half left out by the mask.
forms::PictureRef HalfIcon() {
    const auto color = [](int x, int y) {
        if (x >= 4) {
            return kBlack;  // an icon's image is black where its mask leaves the surface
        }
        return x == 1 && y == 1 ? kBlack : (x == 2 && y == 2 ? kWhite : kRed);
    };
    gdi::ICONINFO info;
    info.hbmColor = BitmapOf(8, 8, color);
    const std::uint8_t mask[] = {0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0,
                                 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0};
    info.hbmMask = gdi::CreateBitmap(8, 8, 1, 1, mask);
    return forms::Picture::FromIcon(gdi::CreateIconIndirect(&info));
}

// A button without a caption, so that the picture is centred alone, of face colour
// RGB(200, 200, 200), its bag filled by the test. The pointer is over it.
struct PictureFixture : ButtonFixture {
    PictureFixture(int width, int height, int style,
                   const std::function<void(forms::PropertyBag&)>& more)
        : ButtonFixture(width, height) {
        forms::PropertyBag bag;
        bag.WriteInt32("buttonstyle", style, -1);
        bag.WriteText("caption", "", "x");
        bag.WriteColor("backcolor", kFace, 0);
        more(bag);
        host.Site().Load(bag);
        services.windowUnderPointer = host.Hwnd();
    }
    void Hover() { host.Site().MouseMove(0, 0, 2, 2); }
    void Press() { host.Site().MouseDown(1, 0, 2, 2); }
    // Whether every pixel of the rectangle has the colour.
    bool Filled(const gdi::RECT& r, COLORREF color) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (Pixel(x, y) != color) {
                    ADD_FAILURE() << x << "," << y << " is " << std::hex << Pixel(x, y);
                    return false;
                }
            }
        }
        return true;
    }
};

// A 32 x 32 red picture on a 52 x 40 button lies at (10, 4, 42, 36).
PictureFixture RedSquare(int style) {
    return PictureFixture(52, 40, style, [](forms::PropertyBag& bag) {
        bag.Set("picture", Solid(32, kRed));
        bag.WriteInt32("originalpicsizew", 32, -1);
        bag.WriteInt32("originalpicsizeh", 32, -1);
    });
}

TEST(XpBsPicture, HotItRisesOverItsSilhouettePressedItSinks) {
    {
        SCOPED_TRACE("style 2, hot");
        auto f = RedSquare(2);
        ASSERT_EQ(f.button->PictureRect(), (gdi::RECT{10, 4, 42, 36}));
        EXPECT_TRUE(f.Filled({10, 4, 42, 36}, kRed));
        f.Hover();
        EXPECT_TRUE(f.Filled({7, 1, 39, 33}, kRed));
        EXPECT_TRUE(f.Filled({39, 4, 42, 36}, kSilhouette));  // its right and bottom show
        EXPECT_TRUE(f.Filled({10, 33, 39, 36}, kSilhouette));
        EXPECT_EQ(f.Pixel(6, 12), kHotFace);
        EXPECT_EQ(f.Pixel(42, 20), kHotFace);
        EXPECT_EQ(f.button->PictureRect(), (gdi::RECT{10, 4, 42, 36}));  // for this paint only
        f.Press();
        EXPECT_TRUE(f.Filled({10, 4, 42, 36}, kRed));  // style 2 pressed: in place
        EXPECT_NE(f.Pixel(42, 36), kRed);
        EXPECT_NE(f.Pixel(9, 3), kRed);
    }
    for (int style : {0, 1, 3, 4, 9}) {
        SCOPED_TRACE(style);
        auto f = RedSquare(style);
        f.Hover();
        EXPECT_TRUE(f.Filled({10, 4, 42, 36}, kRed));  // hot, only style 2 lifts it
        f.Press();
        EXPECT_TRUE(f.Filled({11, 5, 43, 37}, kRed));
        EXPECT_NE(f.Pixel(10, 20), kRed);
        EXPECT_NE(f.Pixel(20, 4), kRed);
    }
}

TEST(XpBsPicture, TheMaskColourIsLeftOutOfABitmap) {
    // Black with a red band across rows 10 to 19 and a white pixel in it.
    const auto banded = [](int x, int y) {
        return y >= 10 && y < 20 ? (x == 5 && y == 15 ? kWhite : kRed) : kBlack;
    };
    struct Case {
        const char* title;
        std::uint32_t maskColor;
        COLORREF band, outside;
    };
    const Case cases[] = {
        {"black, by default", 0, kRed, kFace},
        {"red", RGB(255, 0, 0), kFace, kBlack},
        {"a colour it lacks", RGB(1, 1, 1), kRed, kBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        PictureFixture f(52, 40, 2, [&](forms::PropertyBag& bag) {
            bag.Set("picture", forms::Picture::FromBitmap(BitmapOf(32, 32, banded)));
            bag.WriteInt32("originalpicsizew", 32, -1);
            bag.WriteInt32("originalpicsizeh", 32, -1);
            bag.WriteColor("maskcolor", c.maskColor, 0);
        });
        EXPECT_EQ(f.Pixel(10 + 20, 4 + 12), c.band);
        EXPECT_EQ(f.Pixel(10 + 20, 4 + 2), c.outside);
        EXPECT_EQ(f.Pixel(10 + 5, 4 + 15), kWhite);
    }
}

// PictureSize 0 draws a 32 x 32 bitmap at 16 x 16: the memory context's default stretch
// mode ANDs each 2 x 2 group of pixels, and the mask is taken from the result.
TEST(XpBsPicture, AShrunkBitmapIsCombinedBeforeItIsMasked) {
    const auto quarters = [](int x, int y) {
        const bool first = x % 2 == 0 && y % 2 == 0;  // the first pixel of its group
        if (x < 16 && y < 16) {
            return kRed;
        }
        if (y < 16) {
            return first ? RGB(255, 255, 0) : RGB(0, 255, 255);  // yellow AND cyan: green
        }
        if (x < 16) {
            return x % 2 == 1 && y % 2 == 1 ? kBlack : kWhite;  // one black pixel: all black
        }
        return kWhite;
    };
    PictureFixture f(40, 40, 2, [&](forms::PropertyBag& bag) {
        bag.Set("picture", forms::Picture::FromBitmap(BitmapOf(32, 32, quarters)));
        bag.WriteInt32("originalpicsizew", 32, -1);
        bag.WriteInt32("originalpicsizeh", 32, -1);
        bag.WriteInt32("picturesize", 0, -1);
        bag.WriteInt32("picturewidth", 16, -1);
        bag.WriteInt32("pictureheight", 16, -1);
    });
    ASSERT_EQ(f.button->PictureRect(), (gdi::RECT{12, 12, 28, 28}));
    EXPECT_TRUE(f.Filled({12, 12, 20, 20}, kRed));
    EXPECT_TRUE(f.Filled({20, 12, 28, 20}, RGB(0, 255, 0)));
    EXPECT_TRUE(f.Filled({12, 20, 20, 28}, kFace));  // black once shrunk, so left out
    EXPECT_TRUE(f.Filled({20, 20, 28, 28}, kWhite));
}

TEST(XpBsPicture, AnIconKeepsItsMaskNormalDisabledAndHot) {
    const auto icon = [](forms::PropertyBag& bag) {
        bag.Set("picture", HalfIcon());
        bag.WriteInt32("originalpicsizew", 8, -1);
        bag.WriteInt32("originalpicsizeh", 8, -1);
        bag.WriteInt32("picturewidth", 8, -1);
        bag.WriteInt32("pictureheight", 8, -1);
    };
    // On a 40 x 40 button the 8 x 8 icon lies at (16, 16, 24, 24).
    {
        SCOPED_TRACE("normal");
        PictureFixture f(40, 40, 2, icon);
        ASSERT_EQ(f.button->PictureRect(), (gdi::RECT{16, 16, 24, 24}));
        EXPECT_EQ(f.Pixel(16, 16), kRed);
        EXPECT_EQ(f.Pixel(17, 17), kBlack);  // an opaque black pixel stays
        EXPECT_EQ(f.Pixel(18, 18), kWhite);
        EXPECT_TRUE(f.Filled({20, 16, 24, 24}, kFace));
    }
    {
        SCOPED_TRACE("disabled");
        PictureFixture f(40, 40, 2, icon);
        f.button->SetEnabled(false);
        // The set pixels (opaque and not white) in the shadow colour, their light copy one
        // pixel right and down.
        EXPECT_EQ(f.Pixel(16, 16), kEmbossShadow);
        EXPECT_EQ(f.Pixel(17, 17), kEmbossShadow);
        EXPECT_EQ(f.Pixel(18, 18), kEmbossLight);  // white itself is not set
        EXPECT_EQ(f.Pixel(20, 17), kEmbossLight);
        EXPECT_EQ(f.Pixel(20, 16), kFace);
        EXPECT_TRUE(f.Filled({21, 16, 24, 24}, kFace));
    }
    {
        SCOPED_TRACE("disabled while hot");
        PictureFixture f(40, 40, 2, icon);
        f.Hover();
        f.button->SetEnabled(false);
        // Embossed where the hot picture goes, and no silhouette.
        EXPECT_EQ(f.Pixel(13, 13), kEmbossShadow);
        EXPECT_EQ(f.Pixel(17, 14), kEmbossLight);
        for (int y = 1; y < 39; ++y) {
            for (int x = 1; x < 39; ++x) {
                ASSERT_NE(f.Pixel(x, y), kSilhouette) << x << "," << y;
            }
        }
    }
    {
        SCOPED_TRACE("hot");
        PictureFixture f(40, 40, 2, icon);
        f.Hover();
        // The icon at (13, 13), its silhouette at (16, 16) where the icon leaves it.
        EXPECT_EQ(f.Pixel(13, 13), kRed);
        EXPECT_EQ(f.Pixel(14, 14), kBlack);
        EXPECT_EQ(f.Pixel(16, 16), kRed);  // the icon's own column 3, over the silhouette
        EXPECT_TRUE(f.Filled({17, 16, 20, 18}, kSilhouette));
        EXPECT_EQ(f.Pixel(18, 18), kHotFace);  // the white pixel casts none
        EXPECT_TRUE(f.Filled({16, 21, 20, 24}, kSilhouette));
        EXPECT_TRUE(f.Filled({20, 13, 24, 24}, kHotFace));
    }
}

TEST(XpBsPicture, AKindThatIsNotDrawnTakesItsPlaceInTheLayout) {
    const auto captioned = [](forms::PictureRef picture) {
        return [picture](forms::PropertyBag& bag) {
            bag.WriteText("caption", "Open", "x");
            if (picture) {
                bag.Set("picture", picture);
            }
        };
    };
    PictureFixture none(81, 40, 2, captioned(nullptr));
    PictureFixture metafile(
        81, 40, 2, captioned(forms::Picture::OfKind(forms::Picture::Type::Metafile, 847, 847)));
    EXPECT_NE(metafile.button->CaptionRect().left, none.button->CaptionRect().left);
    EXPECT_EQ(metafile.button->CaptionRect().left, metafile.button->PictureRect().right + 4);
    EXPECT_TRUE(metafile.Filled(metafile.button->PictureRect(), kFace));
    metafile.Hover();
    EXPECT_TRUE(metafile.Filled(metafile.button->PictureRect(), kHotFace));
    metafile.button->SetEnabled(false);
    EXPECT_TRUE(metafile.Filled(metafile.button->PictureRect(), kHotFace));
}

// The stored own size, read as it is, decides what is read of the bitmap, never more than
// the bitmap holds; a stored size of nothing draws nothing.
TEST(XpBsPicture, AStoredSizeThatIsNotTheBitmapsReadsOnlyTheBitmap) {
    struct Case {
        const char* title;
        int storedW, storedH;
        bool enabled;
        gdi::RECT red;  // the red part of the 32 x 32 place at (10, 4)
    };
    const Case cases[] = {
        // A 16 x 16 bitmap in a 32 x 32 stored size: the top-left quarter; the rest of the
        // first image stays black, which MaskColor 0 leaves out.
        {"larger", 32, 32, true, {10, 4, 26, 20}},
        // 8 x 8 of it, stretched to 32 x 32.
        {"smaller", 8, 8, true, {10, 4, 42, 36}},
        {"nothing", 0, 0, true, {0, 0, 0, 0}},
        {"no width", 0, 32, true, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        PictureFixture f(52, 40, 2, [&](forms::PropertyBag& bag) {
            bag.Set("picture", Solid(16, kRed));
            bag.WriteInt32("originalpicsizew", c.storedW, -1);
            bag.WriteInt32("originalpicsizeh", c.storedH, -1);
        });
        for (int y = 4; y < 36; ++y) {
            for (int x = 10; x < 42; ++x) {
                const bool red =
                    x >= c.red.left && x < c.red.right && y >= c.red.top && y < c.red.bottom;
                ASSERT_EQ(f.Pixel(x, y), red ? kRed : kFace) << x << "," << y;
            }
        }
    }
    // Disabled, the part of the stored size past the bitmap stays white on the way, so the
    // embossed form covers the quarter the bitmap fills and nothing more.
    PictureFixture f(52, 40, 2, [](forms::PropertyBag& bag) {
        bag.Set("picture", Solid(16, kRed));
        bag.WriteInt32("originalpicsizew", 32, -1);
        bag.WriteInt32("originalpicsizeh", 32, -1);
        bag.WriteBool("enabled", false, true);
    });
    EXPECT_TRUE(f.Filled({10, 4, 26, 20}, kEmbossShadow));
    EXPECT_TRUE(f.Filled({27, 21, 42, 36}, kFace));
    for (const auto& [w, h] : {std::pair{0, 0}, {8, 0}}) {
        PictureFixture icon(40, 40, 2, [&](forms::PropertyBag& bag) {
            bag.Set("picture", HalfIcon());
            bag.WriteInt32("originalpicsizew", w, -1);
            bag.WriteInt32("originalpicsizeh", h, -1);
        });
        EXPECT_TRUE(icon.Filled({4, 4, 36, 36}, kFace));
    }
}

TEST(XpBsPicture, TheHoverPictureShowsWhileHotAndANullOneIsNoHoverPicture) {
    const auto red = Solid(32, kRed), blue = Solid(32, RGB(0, 0, 255));
    struct Case {
        const char* title;
        bool newInstance;  // its hover picture an empty one, not null
        forms::PictureRef hover;
        COLORREF hot;  // the picture's middle while hot
    };
    const Case cases[] = {
        {"a hover picture", false, blue, RGB(0, 0, 255)},
        {"none in the bag: null", false, nullptr, kRed},
        {"a new instance's empty one", true, nullptr, kHotFace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        PictureFixture f(52, 40, 2, [&](forms::PropertyBag& bag) {
            if (c.hover) {
                bag.Set("picturehover", c.hover);
            }
        });
        if (c.newInstance) {
            f.host.Site().InitNew();
            f.button->SetCaption("");
            f.button->SetBackColor(kFace);
        }
        f.button->SetPicture(red);
        EXPECT_EQ(f.Pixel(26, 20), kRed);
        f.Hover();
        // Lifted with its silhouette when drawn; the place is kept when there is nothing.
        EXPECT_EQ(f.Pixel(23, 17), c.hot);
        EXPECT_EQ(f.button->PictureRect(), (gdi::RECT{10, 4, 42, 36}));
        f.services.windowUnderPointer = 0;
        f.services.timers.Advance(10);
        EXPECT_EQ(f.Pixel(26, 20), kRed);
        EXPECT_EQ(f.button->Picture(), red);
    }
}

TEST(XpBsPicture, PaintingPicturesLeavesNoObjectBehind) {
    for (const auto& picture : {Solid(32, kRed), HalfIcon()}) {
        PictureFixture f(52, 40, 2, [&](forms::PropertyBag& bag) { bag.Set("picture", picture); });
        f.button->Refresh();
        const auto after = gdi::CountLiveObjects();
        f.Hover();
        f.Press();
        f.host.Site().MouseUp(1, 0, 2, 2);
        f.button->SetEnabled(false);
        f.button->SetPictureSize(0);
        EXPECT_EQ(gdi::CountLiveObjects(), after);
    }
}

}  // namespace
}  // namespace nomvex::controls
