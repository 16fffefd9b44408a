// One full Refresh of the program's style-3 buttons (81 x 25, "Open File") in each state:
// the whole face recomposed in the persistent image, as every state change does.

#include "controls/button/XpBs.h"
#include "platform/forms/headless/HeadlessControlHost.h"
#include "platform/forms/objects/PropertyBag.h"
#include "platform/gdi/Bitmap.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using nomvex::controls::XpBs;

enum State { kRest, kHot, kPressed, kFocused, kFocusedHot, kDisabled };

void Refresh(benchmark::State& state) {
    nomvex::forms::HeadlessServices services;
    XpBs* button = nullptr;
    nomvex::forms::HeadlessControlHost host(services, 81, 25,
                                            [&](nomvex::forms::ControlSurface& s) {
                                                auto made = std::make_unique<XpBs>(s);
                                                button = made.get();
                                                return made;
                                            });
    nomvex::forms::PropertyBag bag;
    bag.Set("caption", std::string("Open File"));
    bag.Set("buttonstyle", std::int32_t{3});
    bag.Set("font", nomvex::forms::FontDescription{"MS Sans Serif", 8.25});
    host.Site().Load(bag);
    services.windowUnderPointer = host.Hwnd();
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
