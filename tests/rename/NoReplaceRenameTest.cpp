#include "rename/NoReplaceRename.h"
#include "rename/ShareReservations.h"

#include "CaseFoldingCalls.h"
#include "ScriptedFileCalls.h"
#include "base/OwnedFd.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <map>
#include <vector>

namespace nomvex::rename {
namespace {

using test::CaseFoldingCalls;
using test::ScriptedFileCalls;
using ::testing::ElementsAre;
using Way = NoReplaceRename::Way;

class Folder : public nomvex::test::TempFolder {
public:
    Folder() : m_fd(::open(Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    int Fd() const { return m_fd.Get(); }

    std::map<std::string, std::string> Contents() const {
        std::map<std::string, std::string> contents;
        for (const auto& name : Names()) {
            contents[name] = Read(name);
        }
        return contents;
    }

private:
    base::OwnedFd<> m_fd;
};

void NoFlagNoLinks(ScriptedFileCalls& calls, const Folder&) {
    calls.noReplaceFails = EINVAL;
    calls.linkFails = EPERM;
}

// a.jpg ("first") is renamed to b.jpg, then c.jpg ("second") to b.jpg too.
struct WayCase {
    const char* title;
    void (*script)(ScriptedFileCalls& calls, const Folder& folder);
    Way way;
    int first, second;  // what each rename returns
    std::map<std::string, std::string> after;

    friend void PrintTo(const WayCase& c, std::ostream* os) { *os << c.title; }
};

const std::map<std::string, std::string> kFirstRenamed = {{"b.jpg", "first"}, {"c.jpg", "second"}};
const std::map<std::string, std::string> kSecondRenamed = {{"a.jpg", "first"}, {"b.jpg", "second"}};

class Ways : public ::testing::TestWithParam<WayCase> {};

TEST_P(Ways, RenameWithoutEverReplacing) {
    const auto& c = GetParam();
    Folder folder;
    folder.Write("a.jpg", "first");
    folder.Write("c.jpg", "second");
    ScriptedFileCalls calls;
    c.script(calls, folder);
    NoReplaceRename renamer(calls, folder.Fd());

    EXPECT_EQ(renamer.Rename("a.jpg", "b.jpg"), c.first);
    EXPECT_EQ(renamer.Rename("c.jpg", "b.jpg"), c.second);

    EXPECT_EQ(renamer.CurrentWay(), c.way);
    EXPECT_EQ(folder.Contents(), c.after);  // no hidden probe or reservation left behind
}

INSTANTIATE_TEST_SUITE_P(
    Renaming, Ways,
    ::testing::Values(
        WayCase{"Flag", [](ScriptedFileCalls&, const Folder&) {}, Way::NoReplaceFlag, 0, EEXIST,
                kFirstRenamed},
        WayCase{"FlagUnknownToTheFolder",
                [](ScriptedFileCalls& calls, const Folder&) { calls.noReplaceFails = EINVAL; },
                Way::LinkThenUnlink, 0, EEXIST, kFirstRenamed},
        WayCase{"FlagUnknownToTheKernel",
                [](ScriptedFileCalls& calls, const Folder&) { calls.noReplaceFails = ENOSYS; },
                Way::LinkThenUnlink, 0, EEXIST, kFirstRenamed},
        // One file's EINVAL, while a probe of ours renames with the flag: the way stays.
        WayCase{"OneNameTheFolderCannotHold",
                [](ScriptedFileCalls& calls, const Folder&) {
                    calls.noReplaceFailsFor["a.jpg"] = EINVAL;
                },
                Way::NoReplaceFlag, EINVAL, 0, kSecondRenamed},
        WayCase{"NoLinksPerm", NoFlagNoLinks, Way::Reservation, 0, EEXIST, kFirstRenamed},
        WayCase{"NoLinksNotSup",
                [](ScriptedFileCalls& calls, const Folder&) {
                    calls.noReplaceFails = EINVAL;
                    calls.linkFails = ENOTSUP;
                },
                Way::Reservation, 0, EEXIST, kFirstRenamed},
        WayCase{"NoLinksOpNotSupp",
                [](ScriptedFileCalls& calls, const Folder&) {
                    calls.noReplaceFails = ENOSYS;
                    calls.linkFails = EOPNOTSUPP;
                },
                Way::Reservation, 0, EEXIST, kFirstRenamed},
        // An immutable file answers EPERM too, while a probe of ours links: only it fails.
        WayCase{"OneFileRefusesLinks",
                [](ScriptedFileCalls& calls, const Folder&) {
                    calls.noReplaceFails = EINVAL;
                    calls.linkFailsFor["a.jpg"] = EPERM;
                },
                Way::LinkThenUnlink, EPERM, 0, kSecondRenamed},
        // What a killed run leaves: an empty file under the new name, taken like any other.
        WayCase{"AReservationLeftByAnotherRun",
                [](ScriptedFileCalls& calls, const Folder& folder) {
                    NoFlagNoLinks(calls, folder);
                    folder.Write("b.jpg", "");
                },
                Way::Reservation,
                EEXIST,
                EEXIST,
                {{"a.jpg", "first"}, {"b.jpg", ""}, {"c.jpg", "second"}}},
        WayCase{"WrittenIntoBetweenReservationAndRename",
                [](ScriptedFileCalls& calls, const Folder& folder) {
                    NoFlagNoLinks(calls, folder);
                    calls.afterReserve = [&folder](const std::string& name) {
                        folder.Write(name, "theirs");
                    };
                },
                Way::Reservation,
                EEXIST,
                EEXIST,
                {{"a.jpg", "first"}, {"b.jpg", "theirs"}, {"c.jpg", "second"}}},
        // Still empty, but another file: told apart by its identity, and left alone.
        WayCase{"ReplacedBetweenReservationAndRename",
                [](ScriptedFileCalls& calls, const Folder& folder) {
                    NoFlagNoLinks(calls, folder);
                    calls.afterReserve = [&folder](const std::string& name) {
                        ::unlink(folder.PathOf(name).c_str());
                        folder.Write(name, "");
                    };
                },
                Way::Reservation,
                EEXIST,
                EEXIST,
                {{"a.jpg", "first"}, {"b.jpg", ""}, {"c.jpg", "second"}}},
        // The reservation goes with the failed rename, so the name is free for the next.
        WayCase{"ARefusedRenameTakesItsReservationAway",
                [](ScriptedFileCalls& calls, const Folder& folder) {
                    NoFlagNoLinks(calls, folder);
                    calls.renameFailsFor["a.jpg"] = EBUSY;
                },
                Way::Reservation, EBUSY, 0, kSecondRenamed}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(NoReplaceRename, TheWayIsChosenOnceForTheFolder) {
    Folder folder;
    for (const char* name : {"a", "b", "c", "d"}) {
        folder.Write(name);
    }
    ScriptedFileCalls calls;
    NoFlagNoLinks(calls, folder);
    NoReplaceRename renamer(calls, folder.Fd());
    for (const char* name : {"a", "b", "c", "d"}) {
        EXPECT_EQ(renamer.Rename(name, std::string("new-") + name), 0);
    }
    // The first file and one probe ask each way; the other files go straight to a
    // reservation: create, look, close, look again, rename.
    EXPECT_EQ(calls.Count("renameat2"), 2u);
    EXPECT_EQ(calls.Count("link"), 2u);
    EXPECT_EQ(calls.Count("rename"), 4u);
    EXPECT_THAT(folder.Names(), ElementsAre("new-a", "new-b", "new-c", "new-d"));
}

TEST(NoReplaceRename, OtherFailuresAreReportedWithoutTryingAnotherWay) {
    Folder folder;
    folder.Write("a.jpg");
    ScriptedFileCalls calls;
    NoReplaceRename renamer(calls, folder.Fd());
    EXPECT_EQ(renamer.Rename("missing.jpg", "b.jpg"), ENOENT);
    calls.noReplaceFails = EROFS;
    EXPECT_EQ(renamer.Rename("a.jpg", "b.jpg"), EROFS);
    EXPECT_EQ(renamer.CurrentWay(), Way::NoReplaceFlag);
    EXPECT_THAT(calls.log, ElementsAre("renameat2 missing.jpg b.jpg", "renameat2 a.jpg b.jpg"));
}

// The link way, on a folder without the flag: link, move the old name to a hidden name of the
// run's own, compare, remove the hidden name.
class LinkWay : public ::testing::Test {
protected:
    LinkWay() {
        calls.noReplaceFails = EINVAL;
        folder.Write("x.jpg", "warm-up");
        folder.Write("a.jpg", "first");
        // The first link asks the probes; the calls of a.jpg's rename are its own.
        EXPECT_EQ(renamer.Rename("x.jpg", "y.jpg", 0), 0);
        EXPECT_EQ(renamer.LinksComparable(), true);
        calls.log.clear();
    }
    // Another program's file, moved onto name as a rename by that program would.
    void MoveOnto(const std::string& name, const std::string& content) {
        folder.Write(".theirs.tmp", content);
        ASSERT_EQ(::rename(folder.PathOf(".theirs.tmp").c_str(), folder.PathOf(name).c_str()), 0);
    }
    std::string Hidden(std::size_t index) const {
        return renamer.LinkNamePrefix() + std::to_string(index);
    }

    Folder folder;
    ScriptedFileCalls calls;
    NoReplaceRename renamer{calls, folder.Fd()};
};

TEST_F(LinkWay, RemovesTheHiddenNameOnlyAfterComparingIt) {
    EXPECT_EQ(renamer.Rename("a.jpg", "b.jpg", 1), 0);
    const std::string hidden = Hidden(1);
    EXPECT_THAT(calls.log,
                ElementsAre("link a.jpg b.jpg", "stat " + hidden, "rename a.jpg " + hidden,
                            "stat " + hidden, "stat b.jpg", "unlink " + hidden));
    EXPECT_EQ(renamer.OtherFile(), "");
    EXPECT_EQ(folder.Contents(),
              (std::map<std::string, std::string>{{"b.jpg", "first"}, {"y.jpg", "warm-up"}}));
}

TEST_F(LinkWay, AFileMovedOntoTheOldNameAfterTheLinkGoesBackToIt) {
    const std::string hidden = Hidden(1);
    calls.beforeCall = [&](const std::string& line) {
        if (line == "rename a.jpg " + hidden) {
            MoveOnto("a.jpg", "theirs");
        }
    };
    EXPECT_EQ(renamer.Rename("a.jpg", "b.jpg", 1), 0);
    EXPECT_EQ(renamer.OtherFile(), "a.jpg");
    EXPECT_EQ(folder.Contents(),
              (std::map<std::string, std::string>{
                  {"a.jpg", "theirs"}, {"b.jpg", "first"}, {"y.jpg", "warm-up"}}));
}

TEST_F(LinkWay, AnOldNameTakenOnceMoreLeavesTheOtherFileUnderTheHiddenName) {
    const std::string hidden = Hidden(1);
    calls.beforeCall = [&](const std::string& line) {
        if (line == "rename a.jpg " + hidden) {
            MoveOnto("a.jpg", "theirs");
        } else if (line == "link " + hidden + " a.jpg") {
            MoveOnto("a.jpg", "a third");
        }
    };
    EXPECT_EQ(renamer.Rename("a.jpg", "b.jpg", 1), 0);
    EXPECT_EQ(renamer.OtherFile(), hidden);
    EXPECT_EQ(
        folder.Contents(),
        (std::map<std::string, std::string>{
            {hidden, "theirs"}, {"a.jpg", "a third"}, {"b.jpg", "first"}, {"y.jpg", "warm-up"}}));
}

TEST_F(LinkWay, AFailedMoveTakesTheNewLinkAway) {
    calls.renameFailsFor["a.jpg"] = EBUSY;
    EXPECT_EQ(renamer.Rename("a.jpg", "b.jpg", 1), EBUSY);
    EXPECT_EQ(folder.Contents(),
              (std::map<std::string, std::string>{{"a.jpg", "first"}, {"y.jpg", "warm-up"}}));
}

TEST_F(LinkWay, AHiddenNameInUseIsPassedOver) {
    folder.Write(Hidden(1), "left by an earlier move");
    EXPECT_EQ(renamer.Rename("a.jpg", "b.jpg", 1), 0);
    EXPECT_EQ(
        folder.Contents(),
        (std::map<std::string, std::string>{
            {Hidden(1), "left by an earlier move"}, {"b.jpg", "first"}, {"y.jpg", "warm-up"}}));
}

struct Kill {};

// A run killed before each call of one file's rename, and what the folder's next run leaves.
TEST_F(LinkWay, AKillAtAnyStepLosesNothingAndTheNextRunRemovesWhatItLeft) {
    const std::string hidden = Hidden(1);
    const std::vector<std::string> steps = {
        "link a.jpg b.jpg", "stat " + hidden, "rename a.jpg " + hidden,
        "stat " + hidden,   "stat b.jpg",     "unlink " + hidden};
    using Contents = std::map<std::string, std::string>;
    const Contents notLinked = {{"a.jpg", "first"}, {"d.jpg", "other"}};
    const Contents twoNames = {{"a.jpg", "first"}, {"b.jpg", "first"}, {"d.jpg", "other"}};
    const Contents renamed = {{"b.jpg", "first"}, {"d.jpg", "other"}};
    // Killed before the link, the file keeps its name; between the link and the move, it
    // stands under both names (the one window left); from the move on, the hidden name is
    // a second name of the renamed file, and the next run removes it.
    const std::vector<Contents> after = {notLinked, twoNames, twoNames, renamed, renamed, renamed};
    for (std::size_t k = 0; k <= steps.size(); ++k) {
        SCOPED_TRACE(k);
        Folder run;
        run.Write("a.jpg", "first");
        run.Write("c.jpg", "other");
        ScriptedFileCalls killed;
        killed.noReplaceFails = EINVAL;
        {
            NoReplaceRename first(killed, run.Fd());
            // The probes first: only a.jpg's own calls are counted.
            ASSERT_EQ(first.Rename("c.jpg", "c2.jpg", 0), 0);
            ASSERT_EQ(first.Rename("c2.jpg", "c.jpg", 0), 0);
            const std::string own = first.LinkNamePrefix() + "1";
            std::size_t made = 0;
            killed.beforeCall = [&](const std::string& line) {
                if (made++ == k) {
                    throw Kill{};
                }
                std::string expected = steps[made - 1];
                if (const auto at = expected.find(hidden); at != std::string::npos) {
                    expected.replace(at, hidden.size(), own);
                }
                EXPECT_EQ(line, expected);
            };
            if (k < steps.size()) {
                EXPECT_THROW(first.Rename("a.jpg", "b.jpg", 1), Kill);
            } else {
                EXPECT_EQ(first.Rename("a.jpg", "b.jpg", 1), 0);
            }
        }
        ScriptedFileCalls next;
        next.noReplaceFails = EINVAL;
        NoReplaceRename second(next, run.Fd());
        EXPECT_EQ(second.Rename("c.jpg", "d.jpg", 0), 0);
        EXPECT_EQ(run.Contents(), after[std::min(k, after.size() - 1)]);
    }
}

// A hidden name that holds a file no other name holds is no leftover to remove.
TEST(NoReplaceRename, AHiddenLinkNameAloneWithItsFileIsKept) {
    Folder folder;
    folder.Write(".nomvex-link-1.0-0", "another program's file");
    folder.Write("c.jpg", "c");
    ScriptedFileCalls calls;
    calls.noReplaceFails = EINVAL;
    NoReplaceRename renamer(calls, folder.Fd());
    EXPECT_EQ(renamer.Rename("c.jpg", "d.jpg", 0), 0);
    EXPECT_EQ(folder.Contents(),
              (std::map<std::string, std::string>{{".nomvex-link-1.0-0", "another program's file"},
                                                  {"d.jpg", "c"}}));
}

// Where a link's names report two inode numbers (sshfs), nothing can be compared: the old
// name is unlinked right after the link, as before.
TEST(NoReplaceRename, WhereLinksLookApartTheOldNameIsUnlinkedAtOnce) {
    Folder folder;
    folder.Write("a.jpg", "content");
    ScriptedFileCalls calls;
    calls.noReplaceFails = ENOSYS;
    calls.linksLookApart = true;
    NoReplaceRename renamer(calls, folder.Fd());
    EXPECT_EQ(renamer.Rename("a.jpg", "b.jpg", 0), 0);
    EXPECT_EQ(renamer.LinksComparable(), false);
    EXPECT_EQ(calls.log.back(), "unlink a.jpg");
    EXPECT_EQ(calls.Count("rename"), 0u);
    EXPECT_EQ(folder.Contents(), (std::map<std::string, std::string>{{"b.jpg", "content"}}));

    // And a failed unlink takes the new link away.
    folder.Write("c.jpg", "c");
    calls.unlinkFailsFor = "c.jpg";
    EXPECT_EQ(renamer.Rename("c.jpg", "d.jpg", 1), EBUSY);
    EXPECT_EQ(folder.Contents(),
              (std::map<std::string, std::string>{{"b.jpg", "content"}, {"c.jpg", "c"}}));
}

TEST(NoReplaceRename, ACaseChangeOnACaseSensitiveFolderMeetsTheOtherFile) {
    Folder folder;
    folder.Write("A.jpg", "upper");
    folder.Write("a.jpg", "lower");
    ScriptedFileCalls calls;
    NoReplaceRename renamer(calls, folder.Fd());
    EXPECT_EQ(renamer.Rename("A.jpg", "a.jpg"), EEXIST);
    EXPECT_FALSE(renamer.FoldsCase());
    EXPECT_EQ(folder.Contents(),
              (std::map<std::string, std::string>{{"A.jpg", "upper"}, {"a.jpg", "lower"}}));
}

TEST(NoReplaceRename, HardLinksDifferingInCaseStayAsTheyWere) {
    Folder folder;
    folder.Write("A.jpg", "shared");
    ASSERT_EQ(::link(folder.PathOf("A.jpg").c_str(), folder.PathOf("a.jpg").c_str()), 0);
    ScriptedFileCalls calls;
    NoReplaceRename renamer(calls, folder.Fd());
    EXPECT_EQ(renamer.Rename("A.jpg", "a.jpg"), EEXIST);
    EXPECT_THAT(folder.Names(), ElementsAre("A.jpg", "a.jpg"));
}

class CaseFoldingFolder : public ::testing::TestWithParam<WayCase> {};

TEST_P(CaseFoldingFolder, ChangesTheCaseOfAFileThroughATemporaryName) {
    Folder folder;
    folder.Write("Holiday0.JPG", "photo");
    CaseFoldingCalls calls(folder.Path());
    GetParam().script(calls, folder);
    NoReplaceRename renamer(calls, folder.Fd());

    EXPECT_EQ(renamer.Rename("Holiday0.JPG", "holiday0.JPG"), 0);
    EXPECT_TRUE(renamer.FoldsCase());
    EXPECT_EQ(folder.Contents(), (std::map<std::string, std::string>{{"holiday0.JPG", "photo"}}));
}

TEST_P(CaseFoldingFolder, AnotherFileUnderTheNewNameInOtherCaseIsKept) {
    Folder folder;
    folder.Write("a.jpg", "mine");
    folder.Write("HOLIDAY0.jpg", "theirs");
    CaseFoldingCalls calls(folder.Path());
    GetParam().script(calls, folder);
    NoReplaceRename renamer(calls, folder.Fd());

    EXPECT_EQ(renamer.Rename("a.jpg", "holiday0.jpg"), EEXIST);
    EXPECT_EQ(folder.Contents(),
              (std::map<std::string, std::string>{{"HOLIDAY0.jpg", "theirs"}, {"a.jpg", "mine"}}));
}

TEST(NoReplaceRename, AFileThatCanGoNeitherWayAfterTheDetourIsNamed) {
    Folder folder;
    folder.Write("Holiday0.JPG", "photo");
    CaseFoldingCalls calls(folder.Path());
    // The probe takes the first hidden name, the detour the second; every move out of it fails.
    const std::string temporary = ".nomvex-rename-" + std::to_string(::getpid()) + "-1";
    calls.noReplaceFailsFor[temporary] = EIO;
    NoReplaceRename renamer(calls, folder.Fd());

    EXPECT_EQ(renamer.Rename("Holiday0.JPG", "holiday0.JPG"), EIO);
    EXPECT_EQ(renamer.Stranded(), temporary);
    EXPECT_EQ(folder.Contents(), (std::map<std::string, std::string>{{temporary, "photo"}}));
}

// Our folding calls the Kelvin sign and k one name; exFAT keeps them apart: the detour finds
// the other file under the new name and brings this one back, or renames when there is none.
TEST_P(CaseFoldingFolder, TheFileSystemsFoldingDecidesNotOurs) {
    Folder folder;
    folder.Write("\xE2\x84\xAA.txt", "kelvin");
    folder.Write("k.txt", "lower");
    folder.Write("\xE2\x84\xAA.jpg", "photo");
    CaseFoldingCalls calls(folder.Path(), true);
    GetParam().script(calls, folder);
    NoReplaceRename renamer(calls, folder.Fd());
    EXPECT_EQ(renamer.Rename("\xE2\x84\xAA.txt", "k.txt"), EEXIST);
    EXPECT_EQ(renamer.Rename("\xE2\x84\xAA.jpg", "k.jpg"), 0);
    EXPECT_EQ(folder.Contents(),
              (std::map<std::string, std::string>{
                  {"\xE2\x84\xAA.txt", "kelvin"}, {"k.jpg", "photo"}, {"k.txt", "lower"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Renaming, CaseFoldingFolder,
    ::testing::Values(
        WayCase{"Flag", [](ScriptedFileCalls&, const Folder&) {}, Way::NoReplaceFlag, 0, 0, {}},
        WayCase{"LinkThenUnlink",
                [](ScriptedFileCalls& calls, const Folder&) { calls.noReplaceFails = EINVAL; },
                Way::LinkThenUnlink,
                0,
                0,
                {}},
        WayCase{"Reservation", NoFlagNoLinks, Way::Reservation, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.title); });

// The share's server, standing in for GIO: its create is exclusive on the folder itself, and
// another client may act on it between the steps.
class FakeShare : public ShareReservations {
public:
    explicit FakeShare(const Folder& folder) : m_folder(folder) {}
    std::function<void(const std::string& name)> afterCreate;
    std::vector<std::string> log;

    int Create(const std::string& name) override {
        log.push_back("create " + name);
        const int fd = ::openat(m_folder.Fd(), name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            return errno;
        }
        ::close(fd);
        if (afterCreate) {
            afterCreate(name);
        }
        return 0;
    }
    bool StillEmpty(const std::string& name) override {
        struct stat st;
        return ::fstatat(m_folder.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
               S_ISREG(st.st_mode) && st.st_size == 0;
    }
    int RemoveIfEmpty(const std::string& name) override {
        log.push_back("remove " + name);
        if (!StillEmpty(name)) {
            return EEXIST;
        }
        return ::unlinkat(m_folder.Fd(), name.c_str(), 0) == 0 ? 0 : errno;
    }

private:
    const Folder& m_folder;
};

// a.jpg ("first") to b.jpg, then c.jpg ("second") to b.jpg, with only some ways trusted.
struct TrustCase {
    const char* title;
    TrustedWays ways;
    bool share;             // reservations on the share's server
    bool noLinks;           // the folder has no hard links (the probe says so)
    Way way;                // the way taken
    int first, second;      // what each rename returns
    const char* notCalled;  // a call the untrusted ways never make
    std::map<std::string, std::string> after;

    friend void PrintTo(const TrustCase& c, std::ostream* os) { *os << c.title; }
};

class Trusted : public ::testing::TestWithParam<TrustCase> {};

TEST_P(Trusted, OnlyTheTrustedWaysAreTaken) {
    const auto& c = GetParam();
    Folder folder;
    folder.Write("a.jpg", "first");
    folder.Write("c.jpg", "second");
    ScriptedFileCalls calls;
    if (c.noLinks) {
        calls.linkFails = EPERM;
    }
    FakeShare share(folder);
    TrustedWays ways = c.ways;
    ways.share = c.share ? &share : nullptr;
    NoReplaceRename renamer(calls, folder.Fd());
    renamer.Trust(ways);

    EXPECT_EQ(renamer.Rename("a.jpg", "b.jpg"), c.first);
    EXPECT_EQ(renamer.Rename("c.jpg", "b.jpg"), c.second);
    EXPECT_EQ(renamer.CurrentWay(), c.way);
    EXPECT_EQ(calls.Count(c.notCalled), 0u);
    EXPECT_EQ(folder.Contents(), c.after);
}

const std::map<std::string, std::string> kUntouched = {{"a.jpg", "first"}, {"c.jpg", "second"}};

INSTANTIATE_TEST_SUITE_P(
    Renaming, Trusted,
    ::testing::Values(
        // sshfs, bindfs: the flag that the kernel accepts is never asked.
        TrustCase{"LinkAndCreate",
                  {false, true, true},
                  false,
                  false,
                  Way::LinkThenUnlink,
                  0,
                  EEXIST,
                  "renameat2",
                  kFirstRenamed},
        TrustCase{"CreateOnly",
                  {false, false, true},
                  false,
                  false,
                  Way::Reservation,
                  0,
                  EEXIST,
                  "link",
                  kFirstRenamed},
        // gvfs: the flag and the link are there, the share's own create is taken instead.
        TrustCase{"TheSharesCreate",
                  {false, false, false},
                  true,
                  false,
                  Way::ShareReservation,
                  0,
                  EEXIST,
                  "renameat2",
                  kFirstRenamed},
        // smbnetfs without consent: nothing is touched.
        TrustCase{"Nothing",
                  {false, false, false},
                  false,
                  false,
                  Way::None,
                  ENOTSUP,
                  ENOTSUP,
                  "open",
                  kUntouched},
        // Links trusted, but the folder has none, and its create is not trusted.
        TrustCase{"ALinkThatIsNotThere",
                  {false, true, false},
                  false,
                  true,
                  Way::None,
                  ENOTSUP,
                  ENOTSUP,
                  "rename",
                  kUntouched}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(NoReplaceRename, AFileAnotherClientPutsIntoTheSharesReservationIsKept) {
    Folder folder;
    folder.Write("a.jpg", "first");
    ScriptedFileCalls calls;
    FakeShare share(folder);
    share.afterCreate = [&folder](const std::string& name) { folder.Write(name, "theirs"); };
    NoReplaceRename renamer(calls, folder.Fd());
    renamer.Trust({false, false, false, &share});
    EXPECT_EQ(renamer.Rename("a.jpg", "b.jpg"), EEXIST);
    EXPECT_EQ(folder.Contents(),
              (std::map<std::string, std::string>{{"a.jpg", "first"}, {"b.jpg", "theirs"}}));
    EXPECT_THAT(share.log, ElementsAre("create b.jpg"));  // theirs is never removed
    EXPECT_EQ(calls.Count("rename"), 0u);
}

TEST(NoReplaceRename, ARefusedMoveTakesTheSharesReservationAway) {
    Folder folder;
    folder.Write("a.jpg", "first");
    ScriptedFileCalls calls;
    calls.renameFailsFor["a.jpg"] = EACCES;
    FakeShare share(folder);
    NoReplaceRename renamer(calls, folder.Fd());
    renamer.Trust({false, false, false, &share});
    EXPECT_EQ(renamer.Rename("a.jpg", "b.jpg"), EACCES);
    EXPECT_EQ(folder.Contents(), (std::map<std::string, std::string>{{"a.jpg", "first"}}));
    EXPECT_THAT(share.log, ElementsAre("create b.jpg", "remove b.jpg"));
}

}  // namespace
}  // namespace nomvex::rename
