// The main window's two costly moments against the harness doing the same work alone, in
// alternating runs on fresh folders (on tmpfs where /dev/shm is one), printing the medians and
// their ratio:
//
//   window-bench rename [FILES] [ROUNDS]   Ctrl+R on the window until the list shows the new
//                                          names, against nomvex-rename's run (the same engine
//                                          over a headless window) in the same process
//   window-bench show [FILES] [ROUNDS]     opening a folder in the folder list until the file
//                                          list has painted its entries, against listing the
//                                          folder alone
//   window-bench refresh [FILES] [ROUNDS]  F5 in the window until the file list has painted
//                                          its entries again, both lists read anew, against
//                                          listing the folder alone
//
// On Qt's offscreen platform; the window paints into its own image, as it would on a display.

#include "app/Program.h"
#include "bench/FreshFolder.h"

#include "platform/forms/NoProgramStarter.h"
#include "platform/forms/files/FileListModel.h"
#include "platform/forms/files/NamePattern.h"
#include "platform/qt/controls/QtFileList.h"
#include "platform/qt/controls/QtFolderList.h"
#include "platform/qt/controls/QtTextBox.h"
#include "platform/qt/forms/QtFormEnvironment.h"
#include "platform/qt/services/QtServices.h"
#include "rename/HeadlessRenameWindow.h"
#include "rename/RenameEngine.h"

#include <QApplication>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace nomvex;

namespace {

using Clock = std::chrono::steady_clock;

std::string FreshFolder(int files) {
    return bench::FreshFolder(files, true);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Report(const char* what, int files, int rounds, const std::vector<double>& window,
            const char* baseline, const std::vector<double>& alone) {
    const double w = Median(window), b = Median(alone);
    std::printf("%s, %d files, %d rounds\n", what, files, rounds);
    std::printf("window median: %.1f ms\n%s median: %.1f ms\nratio window/%s: %.3f\n", w, baseline,
                b, baseline, w / b);
}

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The program's windows, with the main window shown in an empty folder of its own.
struct Shown {
    qtui::QtServices services;
    qtui::QtFormEnvironment environment{services};
    std::unique_ptr<app::Program> program;
    std::string home;

    Shown() : home(FreshFolder(0)) {
        if (::chdir(home.c_str()) != 0) {
            std::exit(1);
        }
        auto made = app::Program::Create(environment);
        if (!made) {
            std::fprintf(stderr, "window-bench: %s\n", made.Error().ToString().c_str());
            std::exit(1);
        }
        program = std::move(made.Value());
        if (program->Main() == nullptr || !program->Main()->Show() ||
            !QTest::qWaitForWindowExposed(Main().Widget())) {
            std::fprintf(stderr, "window-bench: the main window did not show\n");
            std::exit(1);
        }
    }
    ~Shown() {
        program.reset();
        std::filesystem::remove_all(home);
    }
    qtui::QtForm& Main() { return program->Main()->Form(); }
    qtui::QtFileList& Files() { return *Main().Find<qtui::QtFileList>("File1"); }
    // What the user sees once the list has its rows: the list painted.
    void PaintFiles() { Files().viewport()->repaint(); }
};

int Rename(int files, int rounds) {
    Shown shown;
    shown.Main().Find<qtui::QtTextBox>("Text1")->SetText("holiday");
    std::vector<double> window, harness;
    for (int round = 0; round < rounds; ++round) {
        {
            const std::string folder = FreshFolder(files);
            shown.Main().Find<qtui::QtFolderList>("Dir1")->SetPath(folder);
            shown.PaintFiles();
            const auto t0 = Clock::now();
            QTest::keyClick(shown.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
            shown.PaintFiles();
            const auto t1 = Clock::now();
            window.push_back(Milliseconds(t0, t1));
            if (shown.Files().ListCount() != static_cast<std::size_t>(files) ||
                shown.Files().List(0) != "holiday0.JPG") {
                std::fprintf(stderr, "window-bench: the run did not rename the files\n");
                return 1;
            }
            shown.Main().Find<qtui::QtFolderList>("Dir1")->SetPath(shown.home);
            std::filesystem::remove_all(folder);
        }
        {
            const std::string folder = FreshFolder(files);
            const auto t0 = Clock::now();
            // Listed once, under the folder's lock, as nomvex-rename does.
            rename::HeadlessRenameWindow headless(folder, "*.jpg", "holiday",
                                                  forms::FileListModel::Reading::Later);
            forms::NoProgramStarter noEditor;
            rename::RenameEngine(headless, noEditor).RenameAllFiles();
            const auto t1 = Clock::now();
            harness.push_back(Milliseconds(t0, t1));
            std::filesystem::remove_all(folder);
        }
    }
    Report("rename", files, rounds, window, "harness", harness);
    return 0;
}

int Show(int files, int rounds, bool refresh) {
    Shown shown;
    const std::string folder = FreshFolder(files);
    auto* folders = shown.Main().Find<qtui::QtFolderList>("Dir1");
    std::vector<double> window, alone;
    for (int round = 0; round < rounds; ++round) {
        if (!refresh || round == 0) {
            folders->SetPath(shown.home);
            shown.PaintFiles();
        }
        auto t0 = Clock::now();
        if (refresh && round > 0) {
            QTest::keyClick(shown.Main().Widget(), Qt::Key_F5);
        } else {
            folders->SetPath(folder);
        }
        shown.PaintFiles();
        auto t1 = Clock::now();
        window.push_back(Milliseconds(t0, t1));
        if (shown.Files().ListCount() != static_cast<std::size_t>(files)) {
            std::fprintf(stderr, "window-bench: the list does not show the folder\n");
            return 1;
        }
        t0 = Clock::now();
        const forms::FileListModel listed(folder, "*.jpg");
        t1 = Clock::now();
        alone.push_back(Milliseconds(t0, t1));
        if (listed.Count() != static_cast<std::size_t>(files)) {
            return 1;
        }
    }
    std::filesystem::remove_all(folder);
    if (refresh) {
        window.erase(window.begin());  // the opening
        alone.erase(alone.begin());
    }
    Report(refresh ? "refresh" : "show", files, static_cast<int>(window.size()), window, "listing",
           alone);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "rename" && mode != "show" && mode != "refresh") {
        std::fprintf(stderr, "usage: window-bench rename|show|refresh [FILES] [ROUNDS]\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const bool rename = mode == "rename";
    const int files = argc > 2 ? std::atoi(argv[2]) : rename ? 32767 : 100000;
    // A refresh's rounds follow the opening, which is not counted.
    const int rounds = (argc > 3 ? std::atoi(argv[3]) : 11) + (mode == "refresh" ? 1 : 0);
    return rename ? Rename(files, rounds) : Show(files, rounds, mode == "refresh");
}
