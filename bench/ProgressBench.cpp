// The progress bar's drawing on the splash window's bar, 137 x 17 in the blue look: one full
// redraw (the Resize handler: the surface cleared and the frame's nine pieces), against one
// Value step of the chunk fill and of the moving block, which draw only what changed. The
// splash window's timer makes one step every 25 ms. bench/progress-bench.sh runs them in
// alternating rounds and prints the medians and ratios.

#include "controls/progress/Xp_ProgressBar.h"
#include "platform/forms/headless/HeadlessControlHost.h"
#include "platform/forms/objects/PropertyBag.h"
#include "platform/gdi/Bitmap.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using nomvex::controls::Xp_ProgressBar;

// A bar loaded and sized as its window does it, on a host that writes nothing down.
struct Bar {
    Bar(int width, int style)
        : host(services, width, 17, [this](nomvex::forms::ControlSurface& surface) {
              auto made = std::make_unique<Xp_ProgressBar>(surface);
              bar = made.get();
              return made;
          }) {
        host.keepRecords = false;
        nomvex::forms::PropertyBag bag;
        bag.Set("progresslook", std::int32_t{1});
        bag.Set("style", std::int32_t{style});
        host.Site().Load(bag);
    }
    void Run(int first, int last) {
        for (int v = first; v <= last; ++v) {
            bar->SetValue(v);
        }
    }
    std::uint32_t Sample() { return host.Surface().Image().Row(8)[60]; }

    nomvex::forms::HeadlessServices services;
    Xp_ProgressBar* bar = nullptr;
    nomvex::forms::HeadlessControlHost host;
};

// The empty bar, as every reset draws it.
void FullRedraw(benchmark::State& state) {
    Bar b(137, 0);
    for (auto _ : state) {
        b.bar->Resize();
        benchmark::DoNotOptimize(b.Sample());
    }
}

// A fill step that draws one new chunk, the most an ordinary step draws. On a bar 1000 pixels
// wide a unit is 10 pixels, so from Value 4 to 97 every step draws exactly one chunk; the
// bar is emptied again, untimed, at the end of each run.
void FillStepWithChunk(benchmark::State& state) {
    Bar b(1000, 0);
    b.Run(1, 3);
    int value = 4;
    for (auto _ : state) {
        b.bar->SetValue(value);
        benchmark::DoNotOptimize(b.Sample());
        if (++value > 97) {
            state.PauseTiming();
            b.bar->SetValue(0);
            b.Run(1, 3);
            value = 4;
            state.ResumeTiming();
        }
    }
}

// A fill step that draws nothing: the same value again, with Max 100.
void FillStepWithoutChunk(benchmark::State& state) {
    Bar b(137, 0);
    b.Run(1, 50);
    for (auto _ : state) {
        b.bar->SetValue(50);
        benchmark::DoNotOptimize(b.Sample());
    }
}

// The splash window's whole run, Value 1 to 100 on a bar just loaded: three resets, thirteen
// chunks, and steps that draw nothing. Reported per step.
void SplashRunPerStep(benchmark::State& state) {
    Bar b(137, 0);
    for (auto _ : state) {
        state.PauseTiming();
        b.bar->SetValue(0);  // empty, as loaded
        state.ResumeTiming();
        b.Run(1, 100);
        benchmark::DoNotOptimize(b.Sample());
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

// A block step: one erase and up to three chunks; wrapping included, once every 27 steps.
void BlockStep(benchmark::State& state) {
    Bar b(137, 1);
    for (auto _ : state) {
        b.bar->SetValue(50);
        benchmark::DoNotOptimize(b.Sample());
    }
}

BENCHMARK(FullRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(FillStepWithChunk)->Unit(benchmark::kMicrosecond);
BENCHMARK(FillStepWithoutChunk)->Unit(benchmark::kMicrosecond);
BENCHMARK(SplashRunPerStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BlockStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
