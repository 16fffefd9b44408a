// Time of one whole rename run, as the main window does it: list the folder, rename every
// file, write the change list and the journal and read the folder again, for folders of 1,000,
// 10,000 and 32,767 fresh files (on tmpfs where /dev/shm is one, the journal too); and the
// same run without the journal.

#include "bench/FreshFolder.h"
#include "platform/forms/files/FileListModel.h"
#include "rename/FileCalls.h"
#include "rename/HeadlessRenameWindow.h"
#include "rename/JournalStore.h"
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

std::string NewFolder() {
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string path = std::string(base) + "/nomvex-bench-XXXXXX";
    if (::mkdtemp(path.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return path;
}

// The journal's state folder, for the whole program and removed at its end.
struct StateFolder {
    std::string path = NewFolder();
    nomvex::rename::JournalStore store{path};
    ~StateFolder() { std::filesystem::remove_all(path); }
};

void Run(benchmark::State& state, nomvex::rename::JournalStore* journal) {
    const int files = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const std::string folder = nomvex::bench::FreshFolder(files);
        state.ResumeTiming();

        // Listed once, under the folder's lock, as nomvex-rename does.
        nomvex::rename::HeadlessRenameWindow window(folder, "*.jpg", "holiday",
                                                    nomvex::forms::FileListModel::Reading::Later);
        nomvex::forms::NoProgramStarter noEditor;
        nomvex::rename::RenameEngine(window, noEditor, nomvex::rename::FileCalls::System(), journal)
            .RenameAllFiles();
        benchmark::DoNotOptimize(window.FileListCount());

        state.PauseTiming();
        if (window.FileListCount() != static_cast<std::size_t>(files)) {
            state.SkipWithError("not every file was renamed");
        } else if (!window.LastMessage().empty()) {
            state.SkipWithError(window.LastMessage().c_str());
        }
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * files);
}

void RenameAllFiles(benchmark::State& state) {
    static StateFolder journal;
    Run(state, &journal.store);
}

void RenameAllFilesWithoutJournal(benchmark::State& state) {
    Run(state, nullptr);
}

BENCHMARK(RenameAllFiles)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(RenameAllFilesWithoutJournal)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
