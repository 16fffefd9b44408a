// Time of one whole rename run, as the main window does it: list the folder, rename every
// file, write the change list and read the folder again, for folders of 1,000, 10,000 and
// 32,767 fresh files (on tmpfs where /dev/shm is one).

#include "bench/FreshFolder.h"
#include "rename/HeadlessRenameWindow.h"
#include "rename/RenameEngine.h"

#include "platform/forms/NoProgramStarter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void RenameAllFiles(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const std::string folder = nomvex::bench::FreshFolder(files);
        state.ResumeTiming();

        nomvex::rename::HeadlessRenameWindow window(folder, "*.jpg", "holiday");
        nomvex::forms::NoProgramStarter noEditor;
        nomvex::rename::RenameEngine(window, noEditor).RenameAllFiles();
        benchmark::DoNotOptimize(window.FileListCount());

        state.PauseTiming();
        if (window.FileListCount() != static_cast<std::size_t>(files)) {
            state.SkipWithError("not every file was renamed");
        }
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * files);
}

BENCHMARK(RenameAllFiles)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
