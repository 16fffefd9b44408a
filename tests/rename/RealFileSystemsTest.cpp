// The run on real file systems other than the one the tests run on: a small tmpfs that
// fills up, ext4, which gives a new file the inode number of one deleted, and exFAT through
// FUSE, which has neither a no-replace rename nor hard links, folds case its own way and
// cannot tell its files apart from one mount to the next, and bindfs, which has hard links
// but no no-replace rename. Both the engine and the harness nomvex-rename are run.

#include "FolderFiles.h"
#include "ScriptedFileCalls.h"
#include "base/OwnedFd.h"
#include "platform/forms/NoProgramStarter.h"
#include "rename/HeadlessRenameWindow.h"
#include "rename/NoReplaceRename.h"
#include "rename/RenameEngine.h"
#include "rename/RenameRun.h"
#include "rename/ShareSafety.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/MountedFileSystem.h"
#include "tests/support/StateHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace nomvex::rename {
namespace {

using nomvex::test::ChildProgram;
using nomvex::test::MountedFileSystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using namespace test_files;

// Every run here keeps its journal in a folder of its own.
const nomvex::test::StateHome kStateHome;

ChildProgram::Outcome Harness(const std::string& folder, const std::string& pattern,
                              const std::string& base) {
    return ChildProgram::Run({NOMVEX_RENAME_FOLDER, folder, pattern, base});
}

ChildProgram::Outcome Undo(const std::string& folder) {
    return ChildProgram::Run({NOMVEX_RENAME_FOLDER, "--undo", folder});
}

TEST(FullTmpfs, TheIncompleteListIsReportedAndEveryFileStillRenamed) {
    const auto fs = MountedFileSystem::Tmpfs(64);
    MOUNT_OR_SKIP(fs);
    for (int i = 0; i < 3; ++i) {
        Write(fs.PathOf("IMG_" + std::to_string(i) + ".JPG"), "photo " + std::to_string(i));
    }
    // Every page taken: the list can be created but not one byte of it written.
    {
        const int fd = ::open(fs.PathOf("filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
    const std::string full =
        "Renamed 3 of the 3 files listed. The list of changes, files.txt, is incomplete: the "
        "disk is full.";

    HeadlessRenameWindow window(fs.Path(), "*.jpg", "holiday");
    forms::NoProgramStarter noEditor;
    RenameEngine(window, noEditor).RenameAllFiles();
    EXPECT_EQ(window.LastMessage(), full);
    EXPECT_EQ(window.Prompt(), RenameEngine::kPrompt);
    EXPECT_TRUE(window.OpenButtonEnabled());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Read(fs.PathOf("holiday" + std::to_string(i) + ".JPG")),
                  "photo " + std::to_string(i));
    }

    // And the harness, on the files the run left: it says the same and exits 1.
    const auto outcome = Harness(fs.Path(), "*.jpg", "photo");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "nomvex-rename: Renamed 3 of the 3 files listed. The list of changes, files.txt, "
              "is incomplete: the disk is full.\n");
}

TEST(ExfatThroughFuse, TwoRunsAtOnceReplaceNothing) {
    const auto fs = MountedFileSystem::ExfatThroughFuse(32);
    MOUNT_OR_SKIP(fs);
    constexpr int kFiles = 150;
    std::multiset<std::string> before;
    for (int i = 0; i < kFiles; ++i) {
        const std::string content = "photo " + std::to_string(i);
        Write(fs.PathOf("IMG_" + std::to_string(1000 + i) + ".JPG"), content);
        before.insert(content);
    }
    std::vector<ChildProgram::Outcome> outcomes;
    {
        ChildProgram first({NOMVEX_RENAME_FOLDER, fs.Path(), "*.jpg", "holiday"});
        ChildProgram second({NOMVEX_RENAME_FOLDER, fs.Path(), "*.jpg", "holiday"});
        outcomes.push_back(first.Wait());
        outcomes.push_back(second.Wait());
    }

    std::multiset<std::string> after;
    for (const auto& [name, content] : Contents(fs.Path())) {
        EXPECT_NE(name[0], '.') << "left behind: " << name;
        if (name != "files.txt") {
            after.insert(content);
        }
    }
    EXPECT_EQ(after, before);  // every file, each content once
    // Whichever took the folder first renamed everything; the other found its names gone or
    // taken, and said so.
    int succeeded = 0;
    for (const auto& outcome : outcomes) {
        if (outcome.status == 0) {
            ++succeeded;
            EXPECT_THAT(outcome.err, IsEmpty());
        } else {
            EXPECT_EQ(outcome.status, 1);
            EXPECT_THAT(outcome.err, StartsWith("nomvex-rename: Renamed "));
        }
    }
    EXPECT_GE(succeeded, 1);
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_TRUE(std::filesystem::exists(fs.PathOf("holiday" + std::to_string(i) + ".JPG")));
    }
}

TEST(ExfatThroughFuse, AnOldListInCapitalsIsKeptAsTheList) {
    const auto fs = MountedFileSystem::ExfatThroughFuse(8);
    MOUNT_OR_SKIP(fs);
    Write(fs.PathOf("FILES.TXT"), "the list of an earlier run, longer than the new one will be..");
    Write(fs.PathOf("a.txt"), "a");
    const auto outcome = Harness(fs.Path(), "*.txt", "holiday");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(Contents(fs.Path()),
              (std::map<std::string, std::string>{
                  {"FILES.TXT", Line("a.txt", "holiday0.txt") + Line("FILES.TXT", "holiday1.TXT")},
                  {"holiday0.txt", "a"}}));
}

TEST(ExfatThroughFuse, AnOldListInCapitalsNotListedKeepsItsSpellingToo) {
    const auto fs = MountedFileSystem::ExfatThroughFuse(8);
    MOUNT_OR_SKIP(fs);
    Write(fs.PathOf("FILES.TXT"), "the list of an earlier run, longer than the new one will be..");
    Write(fs.PathOf("a.jpg"), "a");
    const auto outcome = Harness(fs.Path(), "*.jpg", "holiday");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(Contents(fs.Path()),
              (std::map<std::string, std::string>{{"FILES.TXT", Line("a.jpg", "holiday0.jpg")},
                                                  {"holiday0.jpg", "a"}}));
}

TEST(ExfatThroughFuse, ACaseChangeGoesThroughAndOthersFailWithTheirReasons) {
    const auto fs = MountedFileSystem::ExfatThroughFuse(8);
    MOUNT_OR_SKIP(fs);
    Write(fs.PathOf("Holiday0.JPG"), "photo");
    auto outcome = Harness(fs.Path(), "*.jpg", "holiday");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(Contents(fs.Path()),
              (std::map<std::string, std::string>{
                  {"files.txt", Line("Holiday0.JPG", "holiday0.JPG")}, {"holiday0.JPG", "photo"}}));

    // ':' is no character of an exFAT name; a name taken in another case is taken.
    Write(fs.PathOf("b.png"), "b");
    Write(fs.PathOf("HOLIDAY0.png"), "other");
    outcome = Harness(fs.Path(), "*.jpg", "a:b");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "nomvex-rename: Renamed 0 of the 1 file listed. 1 kept its old name: holiday0.JPG "
              "to a:b0.JPG: not a valid name on this file system.\n");
    outcome = Harness(fs.Path(), "b.png", "holiday");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "nomvex-rename: Renamed 0 of the 1 file listed. 1 kept its old name: b.png to "
              "holiday0.png: the name is taken.\n");
    EXPECT_EQ(Read(fs.PathOf("HOLIDAY0.png")), "other");
    EXPECT_EQ(Read(fs.PathOf("b.png")), "b");
}

TEST(ExfatThroughFuse, UndoIsRefusedAsNothingCanConfirmAFilesIdentity) {
    const auto fs = MountedFileSystem::ExfatThroughFuse(8);
    MOUNT_OR_SKIP(fs);
    Write(fs.PathOf("a.jpg"), "a");
    ASSERT_EQ(Harness(fs.Path(), "*.jpg", "holiday").status, 0);
    const auto outcome = Undo(fs.Path());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "nomvex-rename: The last rename in " + fs.Path() +
                               " cannot be undone: on this file system (FUSE) files have neither "
                               "lasting handles nor stable inode numbers, so nothing can confirm "
                               "that a file is still the one renamed. Nothing was changed.\n");
    EXPECT_EQ(Contents(fs.Path()),
              (std::map<std::string, std::string>{{"files.txt", Line("a.jpg", "holiday0.jpg")},
                                                  {"holiday0.jpg", "a"}}));
}

TEST(Ext4, ANewFileWithADeletedFilesInodeNumberIsNotTakenForIt) {
    const auto fs = MountedFileSystem::Ext4(16);
    MOUNT_OR_SKIP(fs);
    Write(fs.PathOf("a.jpg"), "a");
    ASSERT_EQ(Harness(fs.Path(), "*.jpg", "holiday").status, 0);
    struct stat renamed;
    ASSERT_EQ(::stat(fs.PathOf("holiday0.jpg").c_str(), &renamed), 0);
    ASSERT_EQ(::unlink(fs.PathOf("holiday0.jpg").c_str()), 0);
    // ext4 hands the freed inode number to one of the next files made; that one takes the
    // name, with the same size and time as the file renamed: only the inode's generation,
    // which the file handle carries, tells the two apart.
    std::string reused;
    for (int i = 0; i < 64 && reused.empty(); ++i) {
        const std::string name = "new" + std::to_string(i);
        Write(fs.PathOf(name), "b");
        struct stat st;
        ASSERT_EQ(::stat(fs.PathOf(name).c_str(), &st), 0);
        if (st.st_ino == renamed.st_ino) {
            reused = name;
        }
    }
    if (reused.empty()) {
        GTEST_SKIP() << "ext4 gave none of 64 new files the freed inode number";
    }
    ASSERT_EQ(::rename(fs.PathOf(reused).c_str(), fs.PathOf("holiday0.jpg").c_str()), 0);
    const struct timespec times[2] = {renamed.st_atim, renamed.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, fs.PathOf("holiday0.jpg").c_str(), times, 0), 0);

    const auto outcome = Undo(fs.Path());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "nomvex-rename: Undid 0 of the 1 rename of the last run. 1 file kept its new name: "
              "holiday0.jpg to a.jpg: another file has that name now.\n");
    EXPECT_EQ(Read(fs.PathOf("holiday0.jpg")), "b");
    EXPECT_FALSE(std::filesystem::exists(fs.PathOf("a.jpg")));
}

class OpenFolder {
public:
    explicit OpenFolder(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    int Fd() const { return m_fd.Get(); }

private:
    base::OwnedFd<> m_fd;
};

// What a folder's first rename finds: whether the link way is taken and whether a link's two
// names report one inode number there; the probe's files are gone afterwards.
void ExpectTheLinkWay(const std::string& folderPath, bool comparable) {
    Write(folderPath + "/a", "a");
    OpenFolder folder(folderPath);
    NoReplaceRename renamer(FileCalls::System(), folder.Fd());
    EXPECT_EQ(renamer.Rename("a", "b", 0), 0);
    EXPECT_EQ(renamer.CurrentWay(), NoReplaceRename::Way::LinkThenUnlink);
    EXPECT_EQ(renamer.LinksComparable(), comparable);
    EXPECT_EQ(::unlink((folderPath + "/b").c_str()), 0);
}

TEST(Bindfs, TheLinkWayRenamesEveryFileAndLeavesNoHiddenName) {
    const auto fs = MountedFileSystem::Bindfs("bindfs");
    MOUNT_OR_SKIP(fs);
    // No flag, links, and one inode number for a link's names.
    ExpectTheLinkWay(fs.Path(), true);
    constexpr int kFiles = 40;
    std::string list;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "IMG_" + std::to_string(1000 + i) + ".JPG";
        Write(fs.PathOf(name), "photo " + std::to_string(i));
        list += Line(name, "holiday" + std::to_string(i) + ".JPG");
    }
    const auto outcome = Harness(fs.Path(), "*.jpg", "holiday");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::map<std::string, std::string> expected = {{"files.txt", list}};
    for (int i = 0; i < kFiles; ++i) {
        expected["holiday" + std::to_string(i) + ".JPG"] = "photo " + std::to_string(i);
    }
    EXPECT_EQ(Contents(fs.Path()), expected);
}

TEST(Bindfs, AFileMovedOntoTheOldNameDuringTheRunKeepsThatName) {
    const auto fs = MountedFileSystem::Bindfs("bindfs");
    MOUNT_OR_SKIP(fs);
    Write(fs.PathOf("a.jpg"), "mine");
    Write(fs.PathOf("b.jpg"), "b");
    test::ScriptedFileCalls calls;
    calls.beforeCall = [&](const std::string& line) {
        if (line.starts_with("rename a.jpg .nomvex-link-")) {
            Write(fs.PathOf(".theirs"), "theirs");
            ASSERT_EQ(::rename(fs.PathOf(".theirs").c_str(), fs.PathOf("a.jpg").c_str()), 0);
        }
    };
    HeadlessRenameWindow window(fs.Path(), "*.jpg", "holiday");
    forms::NoProgramStarter noEditor;
    RenameEngine(window, noEditor, calls).RenameAllFiles();
    EXPECT_EQ(window.LastMessage(),
              "Renamed 2 of the 2 files listed. Another program put a file under the name a.jpg "
              "during the run; it has that name.");
    EXPECT_EQ(Contents(fs.Path()),
              (std::map<std::string, std::string>{
                  {"a.jpg", "theirs"},
                  {"files.txt", Line("a.jpg", "holiday0.jpg") + Line("b.jpg", "holiday1.jpg")},
                  {"holiday0.jpg", "mine"},
                  {"holiday1.jpg", "b"}}));
}

// A run killed before each call of one file's rename, then the folder's next run.
TEST(Bindfs, AKillAtAnyStepOfTheLinkWayLosesNothing) {
    const std::vector<std::string> steps = {"link a.jpg b.jpg",    "stat HIDDEN",
                                            "rename a.jpg HIDDEN", "stat HIDDEN",
                                            "stat b.jpg",          "unlink HIDDEN"};
    using Files = std::map<std::string, std::string>;
    // Before the link, nothing happened; between the link and the move, the file stands under
    // both names, and the next run renames both; from the move on, the next run removes the
    // hidden second name.
    const Files notLinked = {{"trip0.jpg", "first"}, {"trip1.jpg", "other"}};
    const Files twoNames = {{"trip0.jpg", "first"}, {"trip1.jpg", "first"}, {"trip2.jpg", "other"}};
    const Files moved = notLinked;
    const std::vector<Files> after = {notLinked, twoNames, twoNames, moved, moved, moved, moved};
    for (std::size_t k = 0; k <= steps.size(); ++k) {
        SCOPED_TRACE(k);
        const auto fs = MountedFileSystem::Bindfs("bindfs");
        MOUNT_OR_SKIP(fs);
        Write(fs.PathOf("a.jpg"), "first");
        Write(fs.PathOf("c.jpg"), "other");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            test::ScriptedFileCalls calls;
            OpenFolder folder(fs.Path());
            NoReplaceRename renamer(calls, folder.Fd());
            // The probes go with a first file, so that the kill meets a.jpg's own calls.
            if (renamer.Rename("c.jpg", "c2.jpg", 0) != 0 ||
                renamer.Rename("c2.jpg", "c.jpg", 0) != 0) {
                ::_exit(2);
            }
            const std::string hidden = renamer.LinkNamePrefix() + "1";
            std::size_t made = 0;
            calls.beforeCall = [&](std::string line) {
                if (made == k) {
                    ::_exit(0);
                }
                std::string expected = steps[made++];
                if (const auto at = expected.find("HIDDEN"); at != std::string::npos) {
                    expected.replace(at, 6, hidden);
                }
                if (line != expected) {
                    ::_exit(3);
                }
            };
            ::_exit(renamer.Rename("a.jpg", "b.jpg", 1) == 0 ? 0 : 4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);

        const auto outcome = Harness(fs.Path(), "*.jpg", "trip");
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        Files left = Contents(fs.Path());
        left.erase("files.txt");
        EXPECT_EQ(left, after[k]);
    }
}

// bindfs under a name of its own is a real FUSE daemon that the table does not know: it
// guarantees nothing, so nothing is renamed there without consent.
TEST(UnknownFuseDaemon, RenameFolderRenamesNothingWithoutUnsafeShare) {
    const auto fs = MountedFileSystem::Bindfs("nomvex-unknown");
    MOUNT_OR_SKIP(fs);
    Write(fs.PathOf("a.jpg"), "a");
    Write(fs.PathOf("b.jpg"), "b");
    const std::map<std::string, std::string> before = Contents(fs.Path());

    auto outcome = Harness(fs.Path(), "*.jpg", "holiday");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err,
                StartsWith("nomvex-rename: Nothing was renamed: the folder " + fs.Path() +
                           " is on a share or FUSE mount "
                           "(fuse.nomvex-unknown)"));
    EXPECT_THAT(outcome.err,
                HasSubstr("A single user alone on the share loses nothing either way"));
    EXPECT_THAT(outcome.err, HasSubstr("--unsafe-share"));
    EXPECT_THAT(outcome.out, IsEmpty());
    EXPECT_EQ(Contents(fs.Path()), before);  // not even a change list

    outcome =
        ChildProgram::Run({NOMVEX_RENAME_FOLDER, "--unsafe-share", fs.Path(), "*.jpg", "holiday"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(Contents(fs.Path()),
              (std::map<std::string, std::string>{
                  {"files.txt", Line("a.jpg", "holiday0.jpg") + Line("b.jpg", "holiday1.jpg")},
                  {"holiday0.jpg", "a"},
                  {"holiday1.jpg", "b"}}));
}

TEST(UnknownFuseDaemon, TheEngineAsksAndRenamesOnlyOnceAllowed) {
    const auto fs = MountedFileSystem::Bindfs("nomvex-unknown");
    MOUNT_OR_SKIP(fs);
    Write(fs.PathOf("a.jpg"), "a");
    HeadlessRenameWindow window(fs.Path(), "*.jpg", "holiday");
    forms::NoProgramStarter noEditor;
    RenameEngine engine(window, noEditor);
    const std::string question = engine.UnsafeShareQuestion();
    EXPECT_THAT(question, HasSubstr("fuse.nomvex-unknown"));
    EXPECT_THAT(question, HasSubstr("A single user alone on the share loses nothing either way"));

    engine.RenameAllFiles();
    EXPECT_THAT(window.LastMessage(), StartsWith("Nothing was renamed: the folder " + fs.Path()));
    EXPECT_EQ(Contents(fs.Path()), (std::map<std::string, std::string>{{"a.jpg", "a"}}));

    engine.RenameAllFiles({.allowUnsafeShare = true});
    EXPECT_EQ(Contents(fs.Path()),
              (std::map<std::string, std::string>{{"files.txt", Line("a.jpg", "holiday0.jpg")},
                                                  {"holiday0.jpg", "a"}}));
}

// A folder that could not be opened when the window listed it is opened by the run, by its
// path: its mount is looked at then, and asks for consent as any other there.
TEST(UnknownFuseDaemon, AFolderOpenedOnlyByTheRunNeedsConsentToo) {
    const auto fs = MountedFileSystem::Bindfs("nomvex-unknown");
    MOUNT_OR_SKIP(fs);
    const std::string later = fs.PathOf("later");
    HeadlessRenameWindow window(later, "*.jpg", "holiday");
    ASSERT_LT(window.FileListFolder(), 0);
    ASSERT_EQ(::mkdir(later.c_str(), 0755), 0);
    Write(later + "/a.jpg", "a");
    forms::NoProgramStarter noEditor;
    RenameEngine engine(window, noEditor);
    engine.RenameAllFiles();
    EXPECT_THAT(window.LastMessage(), StartsWith("Nothing was renamed: the folder " + later));
    EXPECT_EQ(Contents(later), (std::map<std::string, std::string>{{"a.jpg", "a"}}));

    engine.RenameAllFiles({.allowUnsafeShare = true});
    EXPECT_EQ(Contents(later),
              (std::map<std::string, std::string>{{"files.txt", Line("a.jpg", "holiday0.jpg")},
                                                  {"holiday0.jpg", "a"}}));
}

// What the window found for the question is kept for the run, but only for the folder it was
// found for: one found for another folder never spares a run the consent, nor refuses one.
TEST(UnknownFuseDaemon, ARunTakesWhatWasFoundForItsOwnFolderOnly) {
    const auto fs = MountedFileSystem::Bindfs("nomvex-unknown");
    MOUNT_OR_SKIP(fs);
    const auto local = MountedFileSystem::Tmpfs(256);
    MOUNT_OR_SKIP(local);
    Write(fs.PathOf("a.jpg"), "a");
    Write(local.PathOf("b.jpg"), "b");
    const auto open = [](const std::string& path) {
        return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    };
    const base::OwnedFd<> share(open(fs.Path())), disk(open(local.Path()));
    ASSERT_TRUE(share.IsOpen() && disk.IsOpen());
    ASSERT_TRUE(ShareSafety::Of(share.Get()).NeedsConsent());

    RenameRun::Snapshot onShare = RenameRun::Take(share.Get(), fs.Path(), "holiday", "*.jpg", {});
    onShare.safety = ShareSafety::Of(disk.Get());
    const RunReport refused = RenameRun(std::move(onShare), FileCalls::System(), nullptr).Run();
    EXPECT_TRUE(refused.Refused());
    EXPECT_EQ(Contents(fs.Path()), (std::map<std::string, std::string>{{"a.jpg", "a"}}));

    RenameRun::Snapshot onDisk = RenameRun::Take(disk.Get(), local.Path(), "holiday", "*.jpg", {});
    onDisk.safety = ShareSafety::Of(share.Get());
    const RunReport run = RenameRun(std::move(onDisk), FileCalls::System(), nullptr).Run();
    EXPECT_TRUE(run.Succeeded()) << run.Message();
    EXPECT_EQ(Read(local.PathOf("holiday0.jpg")), "b");
}

// sshfs has links (the server's) but no flag, and its two names of one link report two inode
// numbers: the link way cannot compare there, so it links and unlinks as before, and the
// server's link still refuses a taken name.
TEST(Sshfs, TheLinkWayRenamesEveryFileAndTheServerKeepsATakenName) {
    const auto fs = MountedFileSystem::Sshfs();
    MOUNT_OR_SKIP(fs);
    ExpectTheLinkWay(fs.Path(), false);
    constexpr int kFiles = 30;
    for (int i = 0; i < kFiles; ++i) {
        Write(fs.Underneath() + "/IMG_" + std::to_string(1000 + i) + ".jpg",
              "photo " + std::to_string(i));
    }
    const auto outcome = Harness(fs.Path(), "*.jpg", "trip");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::map<std::string, std::string> expected;
    for (int i = 0; i < kFiles; ++i) {
        expected["trip" + std::to_string(i) + ".jpg"] = "photo " + std::to_string(i);
    }
    auto onServer = Contents(fs.Underneath());
    onServer.erase("files.txt");
    EXPECT_EQ(onServer, expected);

    // A name taken on the server: both files stay as they are, and the run says so.
    Write(fs.PathOf("x.jpg"), "x");  // through the mount: sshfs caches its listings
    const auto taken = Harness(fs.Path(), "x.jpg", "trip");
    EXPECT_EQ(taken.status, 1);
    EXPECT_THAT(taken.err, HasSubstr("x.jpg to trip0.jpg: the name is taken"));
    EXPECT_EQ(Read(fs.Underneath() + "/trip0.jpg"), "photo 0");
    EXPECT_EQ(Read(fs.Underneath() + "/x.jpg"), "x");
}

// Known as bindfs, it renames by a link, which the folder underneath refuses for a taken name.
// (Debian's bindfs names no daemon unless told, type "fuse", and is then trusted with nothing.)
TEST(Bindfs, RenamesWithoutConsentAndKeepsATakenName) {
    const auto fs = MountedFileSystem::Bindfs("bindfs");
    MOUNT_OR_SKIP(fs);
    Write(fs.PathOf("a.png"), "a");
    Write(fs.PathOf("b.png"), "b");
    Write(fs.Underneath() + "/holiday1.png", "theirs");  // not listed: ?.png
    HeadlessRenameWindow window(fs.Path(), "?.png", "holiday");
    forms::NoProgramStarter noEditor;
    RenameEngine engine(window, noEditor);
    EXPECT_THAT(engine.UnsafeShareQuestion(), IsEmpty());
    engine.RenameAllFiles();
    EXPECT_EQ(window.LastMessage(),
              "Renamed 1 of the 2 files listed. 1 kept its old name: b.png to holiday1.png: the "
              "name is taken.");
    EXPECT_EQ(Read(fs.PathOf("holiday0.png")), "a");
    EXPECT_EQ(Read(fs.PathOf("holiday1.png")), "theirs");
    EXPECT_EQ(Read(fs.PathOf("b.png")), "b");
}

}  // namespace
}  // namespace nomvex::rename
