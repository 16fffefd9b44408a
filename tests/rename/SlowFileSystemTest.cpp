// The run on the tests' slow file system (tests/support/slowfs): a FUSE mount that passes
// every call through to a folder underneath, makes renames slow, and fails or blocks the n-th
// one. What the tool itself does is checked first, so that the runs below rest on it.

#include "FolderFiles.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/SlowFileSystem.h"
#include "tests/support/StateHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace nomvex::rename {
namespace {

using nomvex::test::ChildProgram;
using nomvex::test::SlowFileSystem;
using test_files::Line;
using test_files::Read;
using test_files::Write;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Contents = std::map<std::string, std::string>;

const nomvex::test::StateHome kStateHome;

// "f000.jpg" ... : names whose order is plain.
std::string OldName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d.jpg", i);
    return name;
}

std::string NewName(int i) {
    return "holiday" + std::to_string(i) + ".jpg";
}

void MakeFiles(const SlowFileSystem& fs, int count) {
    for (int i = 0; i < count; ++i) {
        Write(fs.PathOf(OldName(i)), "photo " + std::to_string(i));
    }
}

// What the folder holds after a run in which every file but the one at skipped (-1 for none)
// was renamed.
Contents AfterRun(int count, int skipped) {
    Contents expected;
    std::string list;
    for (int i = 0; i < count; ++i) {
        expected[i == skipped ? OldName(i) : NewName(i)] = "photo " + std::to_string(i);
        list += Line(OldName(i), NewName(i));
    }
    expected["files.txt"] = list;
    return expected;
}

// The mount's type, as the engine reads it from mountinfo.
std::string MountType(const std::string& path) {
    std::ifstream in("/proc/self/mountinfo");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> field;
        for (std::string f; fields >> f;) {
            field.push_back(f);
        }
        for (std::size_t i = 6; i + 1 < field.size(); ++i) {
            if (field.size() > 4 && field[4] == path && field[i] == "-") {
                return field[i + 1];
            }
        }
    }
    return {};
}

std::vector<std::string> HarnessArgs(const SlowFileSystem& fs) {
    // The mount's type names a FUSE daemon that the table of mount types does not know.
    return {NOMVEX_RENAME_FOLDER, "--unsafe-share", fs.Path(), "*.jpg", "holiday"};
}

TEST(SlowFileSystem, PassesTheNoReplaceFlagOnOrRefusesIt) {
    struct Case {
        std::vector<std::string> options;
        int error;  // of a no-replace rename onto a free name; 0 for none
    };
    for (const Case& c : {Case{{}, 0}, Case{{"--refuse-noreplace"}, EINVAL}}) {
        SCOPED_TRACE(c.options.empty() ? "passed on" : c.options[0]);
        const auto fs = SlowFileSystem::Mount(c.options);
        MOUNT_OR_SKIP(fs);
        EXPECT_EQ(MountType(fs.Path()), "fuse.nomvex-slowfs");
        Write(fs.PathOf("a"), "a");
        Write(fs.PathOf("b"), "b");
        // The kernel itself refuses a taken name it knows of before asking the daemon, so the
        // flag is seen on a free one.
        const int renamed = ::renameat2(AT_FDCWD, fs.PathOf("a").c_str(), AT_FDCWD,
                                        fs.PathOf("c").c_str(), RENAME_NOREPLACE);
        EXPECT_EQ(renamed == 0 ? 0 : errno, c.error);
        if (renamed == 0) {
            ASSERT_EQ(::rename(fs.PathOf("c").c_str(), fs.PathOf("a").c_str()), 0);
        }
        // The kernel's own link and exclusive create underneath refuse a taken name.
        EXPECT_EQ(::link(fs.PathOf("a").c_str(), fs.PathOf("b").c_str()), -1);
        EXPECT_EQ(errno, EEXIST);
        EXPECT_EQ(::open(fs.PathOf("b").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644), -1);
        EXPECT_EQ(errno, EEXIST);
        EXPECT_EQ(test_files::Contents(fs.Underneath()), (Contents{{"a", "a"}, {"b", "b"}}));
    }
}

TEST(SlowFileSystem, EachRenameTakesAtLeastTheDelay) {
    const auto fs = SlowFileSystem::Mount({"--delay-ms", "5"});
    MOUNT_OR_SKIP(fs);
    Write(fs.PathOf("a"), "a");
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(::rename(fs.PathOf(i % 2 == 0 ? "a" : "b").c_str(),
                           fs.PathOf(i % 2 == 0 ? "b" : "a").c_str()),
                  0);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(test_files::Contents(fs.Underneath()), (Contents{{"a", "a"}}));
}

TEST(SlowFileSystem, CountsCallsOnVisibleNamesAndFailsAsTold) {
    const auto fs = SlowFileSystem::Mount({"--fail-rename-at", "2:EIO"});
    MOUNT_OR_SKIP(fs);
    Write(fs.PathOf(".hidden"), "h");
    Write(fs.PathOf("a"), "a");
    auto rename = [&](const char* from, const char* to) {
        return ::rename(fs.PathOf(from).c_str(), fs.PathOf(to).c_str()) == 0 ? 0 : errno;
    };
    EXPECT_EQ(rename(".hidden", ".moved"), 0);  // not counted
    EXPECT_EQ(rename("a", "b"), 0);             // the first
    EXPECT_EQ(rename("b", "c"), EIO);           // the second
    EXPECT_EQ(rename("b", "c"), 0);
    fs.FailEach("rename", "ENOSPC");
    EXPECT_EQ(rename("c", "d"), ENOSPC);
    EXPECT_EQ(rename(".moved", ".hidden"), 0);
    fs.StopFailing("rename");
    EXPECT_EQ(rename("c", "d"), 0);
    EXPECT_EQ(test_files::Contents(fs.Underneath()), (Contents{{".hidden", "h"}, {"d", "a"}}));
}

TEST(SlowFileSystem, RenameFolderRenamesEveryFileAndReplacesNothing) {
    // With the flag passed on, and refused, when the engine takes the link way.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--delay-ms", "1"},
          std::vector<std::string>{"--delay-ms", "1", "--refuse-noreplace", "--delay-links"}}) {
        SCOPED_TRACE(options.size());
        const auto fs = SlowFileSystem::Mount(options);
        MOUNT_OR_SKIP(fs);
        constexpr int kFiles = 200;
        MakeFiles(fs, kFiles);
        const auto outcome = ChildProgram::Run(HarnessArgs(fs));
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(test_files::Contents(fs.Underneath()), AfterRun(kFiles, -1));
    }
}

TEST(SlowFileSystem, AFailedRenameIsNamedInTheReport) {
    struct Case {
        const char* error;
        const char* report;
    };
    const Case cases[] = {
        {"EIO",
         "The fate of 1 file is unknown: f099.jpg to holiday99.jpg: an input/output error. It "
         "may have its old name, its new name or both."},
        {"EACCES", "1 kept its old name: f099.jpg to holiday99.jpg: not permitted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const auto fs = SlowFileSystem::Mount({"--fail-rename-at", std::string("100:") + c.error});
        MOUNT_OR_SKIP(fs);
        constexpr int kFiles = 200;
        MakeFiles(fs, kFiles);
        const auto outcome = ChildProgram::Run(HarnessArgs(fs));
        EXPECT_EQ(outcome.status, 1);
        EXPECT_THAT(outcome.err, StartsWith("nomvex-rename: Renamed 199 of the 200 files listed."));
        EXPECT_THAT(outcome.err, HasSubstr(c.report));
        // The failure came before the call was passed on.
        EXPECT_EQ(test_files::Contents(fs.Underneath()), AfterRun(kFiles, 99));
    }
}

TEST(SlowFileSystem, ABlockedRenameHoldsTheRunUntilReleased) {
    struct Case {
        const char* title;
        std::vector<std::string> options;
        bool held;  // blocked by the control folder while it runs, rather than by an option
        long number;
    };
    const Case cases[] = {
        {"at the 50th rename", {"--hang-rename-at", "50"}, false, 50},
        {"held from outside", {}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto fs = SlowFileSystem::Mount(c.options);
        MOUNT_OR_SKIP(fs);
        constexpr int kFiles = 100;
        MakeFiles(fs, kFiles);
        if (c.held) {
            fs.Hold("rename");
        }
        ChildProgram run(HarnessArgs(fs));
        const long blocked = fs.WaitUntilBlocked("rename");
        EXPECT_EQ(blocked, c.number);
        if (blocked != 0) {
            // The renames before it are done, and the blocked one is not.
            EXPECT_TRUE(std::filesystem::exists(fs.Underneath() + "/" + OldName(c.number - 1)));
            if (c.number > 1) {
                EXPECT_TRUE(std::filesystem::exists(fs.Underneath() + "/" + NewName(c.number - 2)));
            }
        }
        if (c.held) {
            fs.Unhold("rename");
        } else {
            fs.Release();
        }
        const auto outcome = run.Wait();
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_FALSE(fs.Blocked("rename"));
        EXPECT_EQ(test_files::Contents(fs.Underneath()), AfterRun(kFiles, -1));
    }
}

}  // namespace
}  // namespace nomvex::rename
