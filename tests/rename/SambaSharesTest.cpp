// Samba shares on 127.0.0.1, reached through gvfs and through smbnetfs, with another program
// creating the run's new names on the server while the run goes, and two runs from two
// mounts at once: nothing is ever replaced, every file is kept or reported, and where no way
// is enforced (smbnetfs) nothing is renamed without --unsafe-share. Each test skips, saying
// why, where the machine cannot run a server, gvfs or smbnetfs.

#include "FolderFiles.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/SambaShare.h"
#include "tests/support/StateHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace nomvex::rename {
namespace {

using test::ChildProgram;
using test::SambaShare;
using test_files::Contents;
using test_files::Read;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const test::StateHome kStateHome;

// Creates a file exclusively, as a program on the server would; false when the name is taken.
bool CreateExclusively(const std::string& path, const std::string& content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written =
        ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    ::close(fd);
    return written;
}

// Checks that the folder holds every content once, no empty file and no hidden name of a
// run, the change list aside.
void HoldsEachOnce(const std::string& folder, const std::multiset<std::string>& expected) {
    std::multiset<std::string> found;
    for (const auto& [name, content] : Contents(folder)) {
        EXPECT_NE(name[0], '.') << "left behind: " << name;
        if (name == "files.txt") {
            continue;
        }
        EXPECT_FALSE(content.empty()) << name << " is empty";
        found.insert(content);
    }
    // What went missing and what came twice, named, rather than two long lists.
    std::vector<std::string> lost, extra;
    std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                        std::back_inserter(lost));
    std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    EXPECT_THAT(lost, ::testing::IsEmpty());
    EXPECT_THAT(extra, ::testing::IsEmpty());
}

// "Renamed R of the T files listed": R, or -1 when the report does not say.
int RenamedInReport(const std::string& err) {
    std::smatch match;
    const std::regex renamed("Renamed ([0-9]+) of the ([0-9]+) files? listed");
    return std::regex_search(err, match, renamed) ? std::stoi(match[1]) : -1;
}

constexpr int kFiles = 120;

std::multiset<std::string> WritePhotos(const std::string& folder) {
    std::multiset<std::string> photos;
    for (int i = 0; i < kFiles; ++i) {
        const std::string content = "photo " + std::to_string(i);
        std::ofstream(folder + "/IMG_" + std::to_string(1000 + i) + ".jpg") << content;
        photos.insert(content);
    }
    return photos;
}

TEST(SambaThroughGvfs, AnotherProgramCreatingTheNewNamesDuringTheRunLosesNothing) {
    SambaShare share;
    const std::string mount = share.MountThroughGvfs("127.0.0.1");
    MOUNT_OR_SKIP(share);
    std::multiset<std::string> expected = WritePhotos(share.Folder());

    // Each time the run gives a file its new name holidayN.jpg, the other program creates
    // holidayN+1.jpg, the run's next new name, after a delay that differs from file to file,
    // so that some land between the run's steps for that name.
    std::atomic<bool> done = false;
    std::vector<std::string> theirs;
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, share.Folder().c_str(), IN_MOVED_TO), 0);
    std::thread other([&] {
        alignas(inotify_event) char events[4096];
        int round = 0;
        while (!done) {
            const ssize_t got = ::read(watch, events, sizeof events);
            if (got <= 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                int n = -1;
                if (event->len == 0 || std::sscanf(event->name, "holiday%d.jpg", &n) != 1 ||
                    n + 1 >= kFiles) {
                    continue;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(250 * (round++ % 12)));
                const std::string content = "theirs " + std::to_string(n + 1);
                if (CreateExclusively(share.Folder() + "/holiday" + std::to_string(n + 1) + ".jpg",
                                      content)) {
                    theirs.push_back(content);
                }
            }
        }
    });
    const auto outcome = ChildProgram::Run({NOMVEX_RENAME_FOLDER, mount, "IMG_*.jpg", "holiday"},
                                           share.Environment());
    done = true;
    other.join();
    ::close(watch);

    expected.insert(theirs.begin(), theirs.end());
    HoldsEachOnce(share.Folder(), expected);
    int renamed = 0;
    for (const auto& [name, content] : Contents(share.Folder())) {
        renamed += content.rfind("photo ", 0) == 0 && name.rfind("holiday", 0) == 0;
    }
    // Every photo not renamed is reported as kept, with the name taken as the reason.
    EXPECT_EQ(RenamedInReport(outcome.err), renamed) << outcome.err;
    if (renamed < kFiles) {
        EXPECT_EQ(outcome.status, 1);
        EXPECT_THAT(outcome.err, HasSubstr("the name is taken"));
    }
    // Else the run never met the other program and this showed nothing.
    EXPECT_GT(theirs.size(), 0u);
}

TEST(SambaThroughGvfs, TwoRunsFromTwoMountsReplaceNothing) {
    SambaShare share;
    const std::string first = share.MountThroughGvfs("127.0.0.1");
    const std::string second = share.MountThroughGvfs("localhost");
    MOUNT_OR_SKIP(share);
    const std::multiset<std::string> photos = WritePhotos(share.Folder());

    std::vector<ChildProgram::Outcome> outcomes;
    {
        ChildProgram a({NOMVEX_RENAME_FOLDER, first, "IMG_*.jpg", "holiday"}, share.Environment());
        ChildProgram b({NOMVEX_RENAME_FOLDER, second, "IMG_*.jpg", "holiday"}, share.Environment());
        outcomes.push_back(a.Wait());
        outcomes.push_back(b.Wait());
    }
    std::string listing;
    for (const auto& [name, content] : Contents(share.Folder())) {
        listing += name + "=" + (name == "files.txt" ? "(list)" : content) + "; ";
    }
    SCOPED_TRACE("first: " + outcomes[0].err + "\nsecond: " + outcomes[1].err +
                 "\nfolder: " + listing);
    HoldsEachOnce(share.Folder(), photos);
    int renamed = 0;
    for (const auto& outcome : outcomes) {
        EXPECT_THAT(outcome.err, StartsWith("nomvex-rename: Renamed ")) << outcome.err;
        renamed += std::max(RenamedInReport(outcome.err), 0);
    }
    // The folder lock does not reach across clients; every photo was renamed by one of them
    // or kept its name and was reported by both.
    int underOldNames = 0;
    for (const auto& [name, content] : Contents(share.Folder())) {
        underOldNames += name.rfind("IMG_", 0) == 0;
    }
    EXPECT_LE(renamed + underOldNames, kFiles + kFiles);
    EXPECT_GE(renamed, kFiles - underOldNames);
}

TEST(SambaThroughSmbnetfs, NothingIsRenamedWithoutUnsafeShareAndTheMountStillAnswers) {
    SambaShare share;
    const std::string mount = share.MountThroughSmbnetfs();
    MOUNT_OR_SKIP(share);
    std::ofstream(share.Folder() + "/a.jpg") << "a";
    std::ofstream(share.Folder() + "/b.jpg") << "b";
    const auto before = Contents(share.Folder());

    const auto outcome = ChildProgram::Run({NOMVEX_RENAME_FOLDER, mount, "*.jpg", "holiday"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, StartsWith("nomvex-rename: Nothing was renamed: the folder " + mount +
                                        " is on a share or FUSE mount (fuse.smbnetfs)"));
    EXPECT_THAT(outcome.err, HasSubstr("A single user alone on the share loses nothing"));
    EXPECT_THAT(outcome.err, HasSubstr("--unsafe-share"));
    EXPECT_EQ(Contents(share.Folder()), before);

    const auto listed = ChildProgram::Run({"timeout", "20", "ls", mount});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "a.jpg\nb.jpg\n");
}

// A user alone on the share: with consent where nothing is enforced, and without it where
// gvfs's reservations are. Every file is renamed, the change list is written, and the mount
// still answers: smbnetfs once hung for every process after a truncation of the list and a
// rewound folder reading.
TEST(SambaShares, ALoneRunRenamesEveryFileWritesTheListAndLeavesTheMountAnswering) {
    struct Case {
        const char* title;
        bool smbnetfs;
    };
    for (const Case c : {Case{"gvfs", false}, Case{"smbnetfs", true}}) {
        SCOPED_TRACE(c.title);
        SambaShare share;
        const std::string mount =
            c.smbnetfs ? share.MountThroughSmbnetfs() : share.MountThroughGvfs("127.0.0.1");
        MOUNT_OR_SKIP(share);
        std::string list;
        std::multiset<std::string> photos;
        for (int i = 0; i < 12; ++i) {
            const std::string old = "IMG_" + std::to_string(1000 + i) + ".jpg";
            std::ofstream(share.Folder() + "/" + old) << "photo " << i;
            photos.insert("photo " + std::to_string(i));
            list +=
                old + "    <<.. Changed From   To ..>>   holiday" + std::to_string(i) + ".jpg\r\n";
        }
        std::vector<std::string> command = {"timeout", "120", NOMVEX_RENAME_FOLDER};
        if (c.smbnetfs) {
            command.push_back("--unsafe-share");
        }
        command.insert(command.end(), {mount, "IMG_*.jpg", "holiday"});
        const auto outcome = ChildProgram::Run(command, share.Environment());
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        HoldsEachOnce(share.Folder(), photos);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(Read(share.Folder() + "/holiday" + std::to_string(i) + ".jpg"),
                      "photo " + std::to_string(i));
        }
        EXPECT_EQ(Read(share.Folder() + "/files.txt"), list);

        const auto listed = ChildProgram::Run({"timeout", "20", "ls", mount});
        EXPECT_EQ(listed.status, 0) << listed.err;
        EXPECT_THAT(listed.out, HasSubstr("holiday11.jpg\n"));
    }
}

}  // namespace
}  // namespace nomvex::rename
