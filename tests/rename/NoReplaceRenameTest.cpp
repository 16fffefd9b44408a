#include "rename/NoReplaceRename.h"
#include "rename/ShareReservations.h"

#include "CaseFoldingCalls.h"
#include "ScriptedFileCalls.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <cerrno>
#include <map>

namespace nomvex::rename {
namespace {

using test::CaseFoldingCalls;
using test::ScriptedFileCalls;
using ::testing::ElementsAre;
using Way = NoReplaceRename::Way;

class Folder : public nomvex::test::TempFolder {
public:
    Folder() : m_fd(::open(Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Folder() { ::close(m_fd); }
    int Fd() const { return m_fd; }

    std::map<std::string, std::string> Contents() const {
        std::map<std::string, std::string> contents;
        for (const auto& name : Names()) {
            contents[name] = Read(name);
        }
        return contents;
    }

private:
    int m_fd;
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

TEST(NoReplaceRename, AFailedUnlinkTakesTheNewLinkAway) {
    Folder folder;
    folder.Write("a.jpg", "content");
    ScriptedFileCalls calls;
    calls.noReplaceFails = ENOSYS;
    calls.unlinkFailsFor = "a.jpg";
    NoReplaceRename renamer(calls, folder.Fd());
    EXPECT_EQ(renamer.Rename("a.jpg", "b.jpg"), EBUSY);
    EXPECT_THAT(folder.Names(), ElementsAre("a.jpg"));
    EXPECT_EQ(folder.Read("a.jpg"), "content");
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
