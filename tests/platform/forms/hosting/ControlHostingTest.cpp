#include "DemoControl.h"
#include "platform/forms/NoticeScope.h"
#include "platform/forms/description/WindowDescription.h"
#include "platform/forms/headless/HeadlessControlHost.h"
#include "platform/forms/objects/SystemColors.h"
#include "platform/gdi/Gdi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace nomvex::forms {
namespace {

using test::DemoControl;
using test::DemoFactory;
using ::testing::ElementsAre;

// The fixed table's colours, from their definition.
constexpr gdi::COLORREF kButtonFace = gdi::RGB(212, 208, 200);
constexpr gdi::COLORREF kButtonText = gdi::RGB(0, 0, 0);

TEST(ControlHosting, ASurfaceStartsWithItsColoursAndATransparentTextBackground) {
    HeadlessServices services;
    HeadlessControlHost host(services, 20, 12, DemoFactory());
    const auto& dc = host.Surface().Dc();
    EXPECT_EQ(gdi::GetBkMode(dc), gdi::TRANSPARENT);
    EXPECT_EQ(gdi::GetTextColor(dc), kButtonText);
    EXPECT_EQ(gdi::GetBkColor(dc), kButtonFace);
    EXPECT_EQ(host.Surface().Image().ColorAt(19, 11), kButtonFace);  // cleared to it

    host.Surface().SetBackColor(0x00FFC0C0);
    EXPECT_EQ(host.Surface().Image().ColorAt(0, 0), 0x00FFC0C0u);
    host.Surface().SetForeColor(syscolor::kHighlight);  // resolved when used
    EXPECT_EQ(gdi::GetTextColor(host.Surface().Dc()), gdi::RGB(10, 36, 106));
}

TEST(ControlHosting, AControlThatResizesItselfRunsItsResizeNestedBeforeGoingOn) {
    HeadlessServices services;
    DemoControl* demo = nullptr;
    HeadlessControlHost host(services, 5, 20, DemoFactory(&demo));
    host.Site().InitNew();
    // The outer run asks for 150 twips; the inner run sees 10 pixels and is content; only
    // then does the outer run go on.
    EXPECT_THAT(demo->log, ElementsAre("init", "resize 5x20", "resize 10x20", "resized"));
    EXPECT_EQ(host.Surface().WidthPixels(), 10);
    EXPECT_EQ(host.Surface().ScaleWidth(), 10);
}

TEST(ControlHosting, LoadingReadsThePropertiesThenResizesAndSavingAddsTheExtent) {
    HeadlessServices services;
    DemoControl* demo = nullptr;
    HeadlessControlHost host(services, 81, 25, DemoFactory(&demo));
    PropertyBag bag;
    bag.WriteText("caption", "Open File", "");
    host.Site().Load(bag);
    EXPECT_THAT(demo->log, ElementsAre("read Open File", "resize 81x25"));

    const PropertyBag saved = host.Site().Save();
    EXPECT_EQ(saved.ReadText("Caption", ""), "Open File");
    EXPECT_EQ(saved.ReadInt32("_extentx", 0), 2143);  // 81 pixels in HIMETRIC
    EXPECT_EQ(saved.ReadInt32("_extenty", 0), 661);
}

TEST(ControlHosting, ADisabledControlGetsNoInput) {
    HeadlessServices services;
    DemoControl* demo = nullptr;
    HeadlessControlHost host(services, 30, 20, DemoFactory(&demo));
    host.Site().MouseDown(1, 0, 5, 5);
    host.Site().MouseUp(1, 0, 5, 5);
    EXPECT_THAT(host.EventNames(), ElementsAre("Click"));

    host.Surface().SetEnabled(false);
    EXPECT_FALSE(host.enabled);
    host.Site().MouseDown(1, 0, 5, 5);
    host.Site().MouseUp(1, 0, 5, 5);
    host.Site().EnterFocus();
    EXPECT_THAT(demo->log, ElementsAre("down 1", "up 1"));
    EXPECT_THAT(host.EventNames(), ElementsAre("Click"));
}

TEST(ControlHosting, TheWindowOwnsItsRegionAndTakesInputOnlyInside) {
    HeadlessServices services;
    HeadlessControlHost host(services, 10, 10, DemoFactory());
    const auto before = gdi::CountLiveObjects().Of(gdi::ObjectKind::Region);
    {
        auto region = gdi::CreateRectRgn(0, 0, 10, 10);
        auto corner = gdi::CreateRectRgn(0, 0, 2, 1);
        gdi::CombineRgn(region, region, corner, gdi::RGN_DIFF);
        host.Surface().SetWindowRegion(region);
    }
    ASSERT_TRUE(host.region);
    EXPECT_FALSE(host.region->Contains(0, 0));
    EXPECT_FALSE(host.region->Contains(1, 0));
    EXPECT_TRUE(host.region->Contains(2, 0));
    EXPECT_FALSE(host.region->Contains(10, 5));  // the right edge is outside
    // The window keeps the one region it was given, and frees it when given another.
    EXPECT_EQ(gdi::CountLiveObjects().Of(gdi::ObjectKind::Region), before + 1);
    host.Surface().SetWindowRegion(gdi::CreateRectRgn(0, 0, 5, 5));
    EXPECT_EQ(gdi::CountLiveObjects().Of(gdi::ObjectKind::Region), before + 1);
    host.Destroy();
    EXPECT_EQ(gdi::CountLiveObjects().Of(gdi::ObjectKind::Region), before);
}

TEST(ControlHosting, PaintPictureStretchesTheSourceRectangle) {
    HeadlessServices services;
    HeadlessControlHost host(services, 6, 4, DemoFactory());
    const std::uint32_t pixels[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};  // R G / B W
    const auto picture = Picture::FromBitmap(gdi::CreateBitmap(2, 2, 1, 32, pixels));
    host.Surface().PaintPicture(picture, 1, 0, 4, 4, 0, 0, 2, 2);
    const auto& image = host.Surface().Image();
    EXPECT_EQ(image.ColorAt(0, 0), kButtonFace);  // left alone
    EXPECT_EQ(image.ColorAt(1, 0), gdi::RGB(255, 0, 0));
    EXPECT_EQ(image.ColorAt(2, 1), gdi::RGB(255, 0, 0));
    EXPECT_EQ(image.ColorAt(3, 0), gdi::RGB(0, 255, 0));
    EXPECT_EQ(image.ColorAt(1, 3), gdi::RGB(0, 0, 255));
    EXPECT_EQ(image.ColorAt(4, 3), gdi::RGB(255, 255, 255));
    EXPECT_EQ(image.ColorAt(5, 3), kButtonFace);
}

TEST(ControlHosting, PaintPictureDrawsAnIconThroughItsMaskFromTheSourceArea) {
    HeadlessServices services;
    HeadlessControlHost host(services, 6, 4, DemoFactory());
    // Surface colours of their own, which the icon's mask must not take on.
    const gdi::COLORREF back = gdi::RGB(10, 20, 30);
    host.Surface().SetBackColor(back);
    host.Surface().SetForeColor(gdi::RGB(200, 0, 200));
    // Red, left out / green, blue: the mask's 1 leaves the surface, the image is black there.
    const std::uint32_t image[] = {0x00FF0000, 0x00000000, 0x0000FF00, 0x000000FF};
    const std::uint8_t mask[] = {0x40, 0, 0, 0};  // rows of 2 bits, WORD-aligned
    gdi::ICONINFO info;
    info.hbmColor = gdi::CreateBitmap(2, 2, 1, 32, image);
    info.hbmMask = gdi::CreateBitmap(2, 2, 1, 1, mask);
    const auto icon = Picture::FromIcon(gdi::CreateIconIndirect(&info));
    const auto& shown = host.Surface().Image();

    host.Surface().PaintPicture(icon, 0, 0, 2, 2, 0, 0, 2, 2);
    EXPECT_EQ(shown.ColorAt(0, 0), gdi::RGB(255, 0, 0));
    EXPECT_EQ(shown.ColorAt(1, 0), back);
    EXPECT_EQ(shown.ColorAt(0, 1), gdi::RGB(0, 255, 0));
    EXPECT_EQ(shown.ColorAt(1, 1), gdi::RGB(0, 0, 255));

    // The right column alone, twice as large at (3, 0).
    host.Surface().PaintPicture(icon, 3, 0, 2, 4, 1, 0, 1, 2);
    for (int x : {3, 4}) {
        EXPECT_EQ(shown.ColorAt(x, 0), back);
        EXPECT_EQ(shown.ColorAt(x, 1), back);
        EXPECT_EQ(shown.ColorAt(x, 2), gdi::RGB(0, 0, 255));
        EXPECT_EQ(shown.ColorAt(x, 3), gdi::RGB(0, 0, 255));
    }
    EXPECT_EQ(shown.ColorAt(2, 2), back);
    EXPECT_EQ(shown.ColorAt(5, 2), back);
    EXPECT_EQ(gdi::GetTextColor(host.Surface().Dc()), gdi::RGB(200, 0, 200));
    EXPECT_EQ(gdi::GetBkColor(host.Surface().Dc()), back);
}

TEST(ControlHosting, PaintPictureReadsNothingOutsideThePicture) {
    HeadlessServices services;
    HeadlessControlHost host(services, 6, 6, DemoFactory());
    const std::uint32_t pixels[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    const auto bitmap = Picture::FromBitmap(gdi::CreateBitmap(2, 2, 1, 32, pixels));
    const auto& shown = host.Surface().Image();
    // A source twice the picture's size: the picture fills the half of the destination that
    // its own pixels stand for.
    host.Surface().PaintPicture(bitmap, 0, 0, 4, 4, 0, 0, 4, 4);
    EXPECT_EQ(shown.ColorAt(0, 0), gdi::RGB(255, 0, 0));
    EXPECT_EQ(shown.ColorAt(1, 1), gdi::RGB(255, 255, 255));
    EXPECT_EQ(shown.ColorAt(2, 0), kButtonFace);
    EXPECT_EQ(shown.ColorAt(3, 3), kButtonFace);
    host.Surface().PaintPicture(bitmap, 0, 0, 6, 6, 0, 0, 0, 0);  // an empty source
    host.Surface().PaintPicture(bitmap, 0, 0, 6, 6, 2, 2, 3, 3);  // none of it in the picture
    EXPECT_EQ(shown.ColorAt(5, 5), kButtonFace);
    EXPECT_EQ(shown.ColorAt(0, 0), gdi::RGB(255, 0, 0));

    struct Case {
        PictureSpan span;
        int size;
        std::optional<PictureSpan> cut;
    };
    const Case cases[] = {
        {{0, 32, 0, 32}, 32, PictureSpan{0, 32, 0, 32}},
        {{0, 32, 0, 64}, 32, PictureSpan{0, 16, 0, 32}},
        {{10, 20, -5, 20}, 100, PictureSpan{15, 15, 0, 15}},
        // Read backwards from 10: destination 9 shows source 0, and 5 shows 4.
        {{0, 10, 10, -10}, 5, PictureSpan{5, 5, 5, -5}},
        {{0, 10, 40, 10}, 32, std::nullopt},
        {{0, 0, 0, 10}, 32, std::nullopt},
        {{0, 10, 0, 0}, 32, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampToPicture(c.span, c.size), c.cut)
            << c.span.start << " " << c.span.length << " " << c.span.source << " "
            << c.span.sourceLength;
    }
}

TEST(ControlHosting, ADescribedInstanceTellsItsHostItsPlaceAndWhetherItIsTheDefault) {
    auto kinds = ControlKinds::Standard();
    kinds.AddCustom("Demo");
    const auto description = LoadWindowDescription(
        "window w {\n"
        "  control A : Demo { place = 1612, 1688, 1215, 375 default = true }\n"
        "  control B : Demo { place = 15, 30, 1215, 375 }\n"
        "}\n",
        "w.form", kinds);
    ASSERT_TRUE(description) << description.Error().ToString();
    MemoryPictureLoader pictures;
    HeadlessServices services;
    for (const auto& [name, isDefault, left, top] :
         {std::tuple{"A", true, 1612, 1688}, std::tuple{"B", false, 15, 30}}) {
        HeadlessControlHost host(services, 81, 25, DemoFactory());
        ASSERT_TRUE(host.Site().Load(*description.Value().Find(name), "w.form", pictures));
        const Extender extender = host.GetExtender();
        EXPECT_EQ(extender.isDefault, isDefault) << name;
        // In twips as written, off the 15-twip grid included.
        EXPECT_EQ(extender.left, left) << name;
        EXPECT_EQ(extender.top, top) << name;
        EXPECT_EQ(extender.containerScaleMode, ControlSurface::kTwips);
    }
}

TEST(ControlHosting, PicturePaintingRoundsHalvesToEvenAndIsWrittenDown) {
    HeadlessServices services;
    HeadlessControlHost host(services, 6, 4, DemoFactory());
    const std::uint32_t pixels[] = {0x00FF0000, 0x0000FF00};  // red, green
    const auto picture = Picture::FromBitmap(gdi::CreateBitmap(2, 1, 1, 32, pixels));
    host.Surface().PaintPicture(picture, 0.5f, 2.5f, 1.5f, 1, 0, 0, 2, 1);
    host.Surface().PaintPicture(nullptr, 3, 0, 1, 1, 0.5f, -0.5f, 7.5f, 1);
    ASSERT_EQ(host.paintings.size(), 2u);
    EXPECT_EQ(host.paintings[0].picture, picture);
    EXPECT_EQ(host.paintings[0].destination, (PixelBox{0, 2, 2, 1}));
    EXPECT_EQ(host.paintings[0].source, (PixelBox{0, 0, 2, 1}));
    EXPECT_EQ(host.paintings[1].picture, nullptr);
    EXPECT_EQ(host.paintings[1].source, (PixelBox{0, 0, 8, 1}));
    EXPECT_EQ(host.Surface().Image().ColorAt(1, 2), gdi::RGB(0, 255, 0));
}

TEST(ControlHosting, TheStretchModeOutlivesANewImage) {
    HeadlessServices services;
    HeadlessControlHost host(services, 6, 4, DemoFactory());
    const std::uint32_t pixels[] = {0x00FF0000, 0x0000FF00};  // red, green
    const auto picture = Picture::FromBitmap(gdi::CreateBitmap(2, 1, 1, 32, pixels));
    // Two pixels shrunk into one: the context's default ANDs red and green to black.
    host.Surface().PaintPicture(picture, 0, 0, 1, 1, 0, 0, 2, 1);
    EXPECT_EQ(host.Surface().Image().ColorAt(0, 0), gdi::RGB(0, 0, 0));

    host.Surface().SetStretchMode(gdi::COLORONCOLOR);
    host.Site().Resized(7, 5);
    EXPECT_EQ(gdi::GetStretchBltMode(host.Surface().Dc()), gdi::COLORONCOLOR);
    host.Surface().PaintPicture(picture, 6, 4, 1, 1, 0, 0, 2, 1);
    // The first of the two is kept.
    EXPECT_EQ(host.Surface().Image().ColorAt(6, 4), gdi::RGB(255, 0, 0));
}

// A window shown at another number of device pixels to the pixel: the image holds its device
// pixels, the edge at n pixels lying at floor(n * scale + 1/2), the control keeps its size in
// pixels and draws itself again, the context draws at the scale; the same scale again does
// nothing, and a resize keeps the scale.
TEST(ControlHosting, AnotherDeviceScaleGivesAnImageOfTheDevicesPixelsAndARepaint) {
    struct Case {
        double scale;
        int deviceWidth, deviceHeight;  // of 81 x 25 pixels
    };
    for (const Case& c : {Case{2, 162, 50}, Case{1.5, 122, 38}, Case{1.25, 101, 31}}) {
        HeadlessServices services;
        DemoControl* demo = nullptr;
        HeadlessControlHost host(services, 81, 25, DemoFactory(&demo));
        host.Site().InitNew();
        demo->log.clear();
        host.Site().DeviceScaleChanged(c.scale);
        EXPECT_THAT(demo->log, ElementsAre("resize 81x25")) << c.scale;
        EXPECT_EQ(host.Surface().Image().Width(), c.deviceWidth) << c.scale;
        EXPECT_EQ(host.Surface().Image().Height(), c.deviceHeight) << c.scale;
        EXPECT_EQ(host.Surface().WidthPixels(), 81);
        EXPECT_EQ(host.Surface().HeightPixels(), 25);
        EXPECT_EQ(gdi::GetDeviceScale(host.Surface().Dc()), c.scale);
        // Cleared to the background, to its last device pixel.
        EXPECT_EQ(host.Surface().Image().ColorAt(c.deviceWidth - 1, c.deviceHeight - 1),
                  kButtonFace);

        host.Site().DeviceScaleChanged(c.scale);
        EXPECT_THAT(demo->log, ElementsAre("resize 81x25")) << "no second repaint";
        host.Site().Resized(40, 10);
        EXPECT_EQ(host.Surface().Image().Width(), static_cast<int>(40 * c.scale + 0.5));
        EXPECT_EQ(host.Surface().WidthPixels(), 40);
        host.Site().DeviceScaleChanged(1);
        EXPECT_EQ(host.Surface().Image().Width(), 40);
        EXPECT_EQ(gdi::GetDeviceScale(host.Surface().Dc()), 1);
    }
}

// A bitmap picture with a larger bitmap is drawn from it on a surface of more device pixels,
// pixel for pixel, and from its own bitmap at scale 1; one without is enlarged.
TEST(ControlHosting, PaintPictureDrawsTheLargerBitmapAtAHigherDeviceScale) {
    constexpr gdi::COLORREF kRed = gdi::RGB(255, 0, 0), kGreen = gdi::RGB(0, 255, 0);
    const std::uint32_t one[] = {0x00FF0000, 0x0000FF00};  // red, green
    // Four columns no enlargement of the two makes: blue, yellow, white, black.
    const std::uint32_t two[] = {0x000000FF, 0x00FFFF00, 0x00FFFFFF, 0x00000000,
                                 0x000000FF, 0x00FFFF00, 0x00FFFFFF, 0x00000000};
    const gdi::COLORREF columns[] = {gdi::RGB(0, 0, 255), gdi::RGB(255, 255, 0),
                                     gdi::RGB(255, 255, 255), gdi::RGB(0, 0, 0)};
    const auto picture = Picture::FromBitmaps(gdi::CreateBitmap(2, 1, 1, 32, one),
                                              gdi::CreateBitmap(4, 2, 1, 32, two));
    ASSERT_TRUE(picture->Larger());
    const auto plain = Picture::FromBitmap(gdi::CreateBitmap(2, 1, 1, 32, one));

    HeadlessServices services;
    HeadlessControlHost host(services, 6, 4, DemoFactory());
    host.Surface().PaintPicture(picture, 1, 1, 2, 1, 0, 0, 2, 1);
    EXPECT_EQ(host.Surface().Image().ColorAt(1, 1), kRed);
    EXPECT_EQ(host.Surface().Image().ColorAt(2, 1), kGreen);

    ASSERT_TRUE(host.Surface().SetDeviceScale(2));
    host.Surface().PaintPicture(picture, 1, 1, 2, 1, 0, 0, 2, 1);
    for (int y = 2; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(host.Surface().Image().ColorAt(2 + x, y), columns[x]) << x << "," << y;
        }
    }
    host.Surface().PaintPicture(plain, 1, 2, 2, 1, 0, 0, 2, 1);
    for (int y = 4; y < 6; ++y) {
        EXPECT_EQ(host.Surface().Image().ColorAt(2, y), kRed);
        EXPECT_EQ(host.Surface().Image().ColorAt(3, y), kRed);
        EXPECT_EQ(host.Surface().Image().ColorAt(4, y), kGreen);
        EXPECT_EQ(host.Surface().Image().ColorAt(5, y), kGreen);
    }
    // A larger bitmap of another size is left out.
    EXPECT_FALSE(Picture::FromBitmaps(gdi::CreateBitmap(2, 1, 1, 32, one),
                                      gdi::CreateBitmap(3, 2, 1, 32, nullptr))
                     ->Larger());
}

TEST(ControlHosting, SurfacesLeaveNoObjectBehind) {
    const auto before = gdi::CountLiveObjects();
    {
        HeadlessServices services;
        HeadlessControlHost host(services, 40, 20, DemoFactory());
        host.Site().InitNew();
        host.Surface().SetFont({"Tahoma", 12, true});
        host.Site().Resized(50, 30);
    }
    EXPECT_EQ(gdi::CountLiveObjects(), before);
}

TEST(NoticeScope, WhatIsDestroyedInsideAHandlerGoesWhenTheOutermostHandlerEnds) {
    std::vector<std::string> log;
    {
        NoticeScope outer;
        {
            NoticeScope inner;
            NoticeScope::DestroyLater([&] { log.push_back("destroyed"); });
            log.push_back("inner ends");
        }
        log.push_back("outer ends");
    }
    NoticeScope::DestroyLater([&] { log.push_back("at once"); });
    EXPECT_THAT(log, ElementsAre("inner ends", "outer ends", "destroyed", "at once"));
}

}  // namespace
}  // namespace nomvex::forms
