// The last step of every paint of a custom control: the hosted control's persistent image
// drawn into a window's backing store, which is all that QtControlHost's paint does. The
// program's "Open File" button (style 3, 81 x 25) and the splash's progress bar (137 x 17),
// each into the two backing stores Qt keeps: RGB32, as on an X server, and premultiplied
// ARGB32, as on a Wayland compositor. The control's own drawing is not in the figure
// (button_bench and progress_bench measure that).

#include "controls/button/XpBs.h"
#include "controls/progress/Xp_ProgressBar.h"
#include "platform/forms/objects/PropertyBag.h"
#include "platform/qt/hosting/QtControlHost.h"
#include "platform/qt/services/QtServices.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using nomvex::qtui::QtControlHost;

enum Store { kRgb32, kPremultiplied };
enum Kind { kButton, kProgressBar };

struct HostedControl {
    explicit HostedControl(Kind kind) {
        const int width = kind == kButton ? 81 : 137;
        const int height = kind == kButton ? 25 : 17;
        window.resize(width + 20, height + 20);
        host = new QtControlHost(
            &window, services,
            [kind](nomvex::forms::ControlSurface& surface)
                -> std::unique_ptr<nomvex::forms::CustomControl> {
                if (kind == kButton) {
                    return std::make_unique<nomvex::controls::XpBs>(surface);
                }
                return std::make_unique<nomvex::controls::Xp_ProgressBar>(surface);
            },
            width, height);
        nomvex::forms::PropertyBag bag;
        if (kind == kButton) {
            bag.Set("caption", std::string("Open File"));
            bag.Set("buttonstyle", std::int32_t{3});
            bag.Set("soundclick", std::string());
            bag.Set("soundover", std::string());
        } else {
            bag.Set("value", std::int32_t{50});
        }
        host->Site().Load(bag);
    }
    nomvex::qtui::QtServices services;
    QWidget window;
    QtControlHost* host = nullptr;
};

void PaintIntoBackingStore(benchmark::State& state) {
    HostedControl control(static_cast<Kind>(state.range(0)));
    QImage store(control.host->size(), state.range(1) == kRgb32
                                           ? QImage::Format_RGB32
                                           : QImage::Format_ARGB32_Premultiplied);
    store.fill(Qt::white);
    for (auto _ : state) {
        control.host->render(&store, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::DoNotOptimize(store.constBits());
    }
}
BENCHMARK(PaintIntoBackingStore)
    ->ArgNames({"control", "store"})
    ->Args({kButton, kRgb32})
    ->Args({kButton, kPremultiplied})
    ->Args({kProgressBar, kRgb32})
    ->Args({kProgressBar, kPremultiplied})
    ->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
