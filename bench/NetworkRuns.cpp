// Times one nomvex-rename run over FILES files on each network folder the tests use: sshfs
// to an sshd on 127.0.0.1, and a Samba share on 127.0.0.1 through smbnetfs (with
// --unsafe-share, as a user alone there) and through gvfs, each mounted afresh for every
// round. Prints, per folder, the median of the rounds' wall-clock times and the time a file,
// and the machine's load average when it began, since the other programs on the machine share
// the processors with the server, the FUSE daemon and the run.
//
//   network-runs [FILES] [ROUNDS]      (as root; 2000 files and 3 rounds by default)
//
// HARNESS names another nomvex-rename to time, such as the release build's.

#include "tests/support/ChildProgram.h"
#include "tests/support/MountedFileSystem.h"
#include "tests/support/SambaShare.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using nomvex::test::ChildProgram;
using nomvex::test::MountedFileSystem;
using nomvex::test::SambaShare;

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Seconds for the run, or a negative number when it did not rename every file.
double TimeRun(const std::string& harness, const std::string& mount, const std::string& server,
               const std::vector<std::string>& environment, bool unsafe, int files) {
    for (int i = 0; i < files; ++i) {
        std::ofstream(server + "/IMG_" + std::to_string(100000 + i) + ".jpg") << "photo " << i;
    }
    std::vector<std::string> command = {harness};
    if (unsafe) {
        command.push_back("--unsafe-share");
    }
    command.insert(command.end(), {"--no-journal", mount, "IMG_*.jpg", "holiday"});
    const auto start = std::chrono::steady_clock::now();
    const auto outcome = ChildProgram::Run(command, environment);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int renamed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(server)) {
        renamed += entry.path().filename().string().rfind("holiday", 0) == 0;
    }
    if (outcome.status != 0 || renamed != files) {
        std::fprintf(stderr, "  the run failed (status %d, %d renamed): %s\n", outcome.status,
                     renamed, outcome.err.c_str());
        return -1;
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const char* chosen = std::getenv("HARNESS");
    const std::string harness = chosen != nullptr ? chosen : NOMVEX_RENAME_FOLDER;
    std::printf("%d files, %d rounds, %s; load average at the start %s\n", files, rounds,
                harness.c_str(), LoadAverage().c_str());
    int failed = 0;
    for (const char* kind : {"sshfs", "smbnetfs", "gvfs"}) {
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round) {
            double seconds = -1;
            std::string missing;
            if (std::string(kind) == "sshfs") {
                const auto fs = MountedFileSystem::Sshfs();
                missing = fs.Missing();
                if (missing.empty()) {
                    seconds = TimeRun(harness, fs.Path(), fs.Underneath(), {}, false, files);
                }
            } else {
                SambaShare share;
                const bool gvfs = std::string(kind) == "gvfs";
                const std::string mount =
                    gvfs ? share.MountThroughGvfs("127.0.0.1") : share.MountThroughSmbnetfs();
                missing = share.Missing();
                if (missing.empty()) {
                    seconds =
                        TimeRun(harness, mount, share.Folder(), share.Environment(), !gvfs, files);
                }
            }
            if (!missing.empty()) {
                std::printf("%-9s not measured: %s\n", kind, missing.c_str());
                break;
            }
            if (seconds < 0) {
                ++failed;
                break;
            }
            times.push_back(seconds);
        }
        if (!times.empty()) {
            std::sort(times.begin(), times.end());
            const double median = times[times.size() / 2];
            std::printf("%-9s %.2f s (%.1f ms a file; rounds from %.2f to %.2f s)\n", kind, median,
                        1000 * median / files, times.front(), times.back());
        }
    }
    std::printf("load average at the end %s\n", LoadAverage().c_str());
    return failed == 0 ? 0 : 1;
}
