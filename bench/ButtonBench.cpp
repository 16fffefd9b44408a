// One full Refresh of the program's style-3 buttons (81 x 25, "Open File") in each state:
// the whole face recomposed in the persistent image, as every state change does. Then the
// most expensive path of the other styles: a hot style-2 button with a 32 x 32 bitmap
// picture, whose picture is scaled, masked and lifted over its silhouette on every paint.

#include "controls/button/XpBs.h"
#include "platform/forms/headless/HeadlessControlHost.h"
#include "platform/forms/objects/PropertyBag.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Gdi.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using nomvex::controls::XpBs;

// An "Open File" button of the style and size on a headless container, loaded from a bag
// with whatever more is given, the pointer over it.
struct BenchButton {
    BenchButton(int width, int height, std::int32_t style, nomvex::forms::PropertyBag bag = {},
                double scale = 1.0)
        : host(services, width, height, [this](nomvex::forms::ControlSurface& s) {
              auto made = std::make_unique<XpBs>(s);
              button = made.get();
              return made;
          }) {
        host.Surface().SetDeviceScale(scale);
        bag.Set("caption", std::string("Open File"));
        bag.Set("buttonstyle", style);
        bag.Set("font", nomvex::forms::FontDescription{"MS Sans Serif", 8.25});
        host.Site().Load(bag);
        services.windowUnderPointer = host.Hwnd();
    }
    nomvex::forms::HeadlessServices services;
    XpBs* button = nullptr;
    nomvex::forms::HeadlessControlHost host;
};

enum State { kRest, kHot, kPressed, kFocused, kFocusedHot, kDisabled };

void Refresh(benchmark::State& state) {
    BenchButton b(81, 25, 3);
    auto& host = b.host;
    XpBs* button = b.button;
    switch (state.range(0)) {
        case kHot:
            host.Site().MouseMove(0, 0, 40, 12);
            break;
        case kPressed:
            host.Site().MouseMove(0, 0, 40, 12);
            host.Site().MouseDown(1, 0, 40, 12);
            break;
        case kFocused:
            host.Site().EnterFocus();
            break;
        case kFocusedHot:
            host.Site().EnterFocus();
            host.Site().MouseMove(0, 0, 40, 12);
            break;
        case kDisabled:
            button->SetEnabled(false);
            break;
        default:
            break;
    }
    for (auto _ : state) {
        button->Refresh();
        benchmark::DoNotOptimize(host.Surface().Image().Row(12)[40]);
    }
}

// A 32 x 32 bitmap of a disc on black, which MaskColor 0 leaves out.
nomvex::forms::PictureRef Disc() {
    auto bitmap = nomvex::gdi::CreateBitmap(32, 32, 1, 32, nullptr);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int dx = x - 16, dy = y - 16;
            if (dx * dx + dy * dy < 196) {
                bitmap->SetValue(x, y, 0x000078D7u);
            }
        }
    }
    return nomvex::forms::Picture::FromBitmap(bitmap);
}

// Hot, at 120 x 42 so that the picture fits beside the caption: style 2 with the picture
// (arg 2), and style 3 without one (arg 3), the like-sized baseline.
void RefreshHotWithPicture(benchmark::State& state) {
    nomvex::forms::PropertyBag bag;
    if (state.range(0) == 2) {
        bag.Set("picture", Disc());
        bag.Set("originalpicsizew", std::int32_t{32});
        bag.Set("originalpicsizeh", std::int32_t{32});
    }
    BenchButton b(120, 42, static_cast<std::int32_t>(state.range(0)), bag);
    auto& host = b.host;
    XpBs* button = b.button;
    host.Site().MouseMove(0, 0, 60, 20);
    for (auto _ : state) {
        button->Refresh();
        benchmark::DoNotOptimize(host.Surface().Image().Row(20)[60]);
    }
}

// The style-3 button at rest drawn at a device scale (arg: the scale in hundredths): the
// same Refresh into an image of scale x scale times the pixels, glyphs at the scaled size.
void RefreshAtScale(benchmark::State& state) {
    BenchButton b(81, 25, 3, {}, static_cast<double>(state.range(0)) / 100.0);
    XpBs* button = b.button;
    for (auto _ : state) {
        button->Refresh();
        benchmark::DoNotOptimize(b.host.Surface().Image().Row(12)[40]);
    }
}

BENCHMARK(RefreshAtScale)
    ->ArgName("scale%")
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(RefreshHotWithPicture)->ArgName("style")->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

BENCHMARK(Refresh)
    ->ArgName("state")
    ->Arg(kRest)
    ->Arg(kHot)
    ->Arg(kPressed)
    ->Arg(kFocused)
    ->Arg(kFocusedHot)
    ->Arg(kDisabled)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
