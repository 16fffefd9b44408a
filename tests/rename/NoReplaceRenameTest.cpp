#include "rename/NoReplaceRename.h"

#include "ScriptedFileCalls.h"
#include "base/NameFolding.h"
#include "platform/forms/files/DirectoryReader.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <cerrno>

namespace nomvex::rename {
namespace {

using test::ScriptedFileCalls;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Way = NoReplaceRename::Way;

class Folder : public nomvex::test::TempFolder {
public:
    Folder() : m_fd(::open(Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Folder() { ::close(m_fd); }
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

struct WayCase {
    const char* title;
    int noReplaceFails;
    int linkFails;
    Way way;
    std::vector<std::string> calls;  // a.jpg to a free name, then c.jpg to that taken name

    friend void PrintTo(const WayCase& c, std::ostream* os) { *os << c.title; }
};

class EveryWay : public ::testing::TestWithParam<WayCase> {};

TEST_P(EveryWay, RenamesToAFreeNameAndNeverReplaces) {
    const auto& c = GetParam();
    Folder folder;
    folder.Write("a.jpg", "first");
    folder.Write("c.jpg", "second");
    ScriptedFileCalls calls;
    calls.noReplaceFails = c.noReplaceFails;
    calls.linkFails = c.linkFails;
    NoReplaceRename renamer(calls);

    EXPECT_EQ(renamer.Rename(folder.Fd(), "a.jpg", "b.jpg"), 0);
    EXPECT_EQ(renamer.Rename(folder.Fd(), "c.jpg", "b.jpg"), EEXIST);

    EXPECT_EQ(renamer.CurrentWay(), c.way);
    EXPECT_THAT(calls.log, ElementsAreArray(c.calls));
    EXPECT_THAT(folder.Names(), ElementsAre("b.jpg", "c.jpg"));
    EXPECT_EQ(folder.Read("b.jpg"), "first");
    EXPECT_EQ(folder.Read("c.jpg"), "second");
}

const std::vector<std::string> kNoReplaceCalls = {"renameat2 a.jpg b.jpg", "renameat2 c.jpg b.jpg"};
const std::vector<std::string> kLinkCalls = {"renameat2 a.jpg b.jpg", "link a.jpg b.jpg",
                                             "unlink a.jpg", "link c.jpg b.jpg"};
const std::vector<std::string> kCheckCalls = {"renameat2 a.jpg b.jpg", "link a.jpg b.jpg",
                                              "stat b.jpg", "rename a.jpg b.jpg", "stat b.jpg"};

INSTANTIATE_TEST_SUITE_P(
    Renaming, EveryWay,
    ::testing::Values(WayCase{"Flag", 0, 0, Way::NoReplaceFlag, kNoReplaceCalls},
                      WayCase{"FlagInvalid", EINVAL, 0, Way::LinkThenUnlink, kLinkCalls},
                      WayCase{"FlagUnknownToKernel", ENOSYS, 0, Way::LinkThenUnlink, kLinkCalls},
                      WayCase{"NoLinksPerm", EINVAL, EPERM, Way::CheckThenRename, kCheckCalls},
                      WayCase{"NoLinksNotSup", EINVAL, ENOTSUP, Way::CheckThenRename, kCheckCalls},
                      WayCase{"NoLinksOpNotSupp", ENOSYS, EOPNOTSUPP, Way::CheckThenRename,
                              kCheckCalls}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(NoReplaceRename, OtherFailuresAreReportedWithoutTryingAnotherWay) {
    Folder folder;
    folder.Write("a.jpg");
    ScriptedFileCalls calls;
    NoReplaceRename renamer(calls);
    EXPECT_EQ(renamer.Rename(folder.Fd(), "missing.jpg", "b.jpg"), ENOENT);
    calls.noReplaceFails = EROFS;
    EXPECT_EQ(renamer.Rename(folder.Fd(), "a.jpg", "b.jpg"), EROFS);
    EXPECT_EQ(renamer.CurrentWay(), Way::NoReplaceFlag);
    EXPECT_THAT(calls.log, ElementsAre("renameat2 missing.jpg b.jpg", "renameat2 a.jpg b.jpg"));
}

TEST(NoReplaceRename, AFailedUnlinkTakesTheNewLinkAway) {
    Folder folder;
    folder.Write("a.jpg", "content");
    ScriptedFileCalls calls;
    calls.noReplaceFails = EINVAL;
    calls.unlinkFailsFor = "a.jpg";
    NoReplaceRename renamer(calls);
    EXPECT_EQ(renamer.Rename(folder.Fd(), "a.jpg", "b.jpg"), EBUSY);
    EXPECT_THAT(folder.Names(), ElementsAre("a.jpg"));
    EXPECT_EQ(folder.Read("a.jpg"), "content");
}

TEST(NoReplaceRename, ACaseChangeOnACaseSensitiveFolderMeetsTheOtherFile) {
    Folder folder;
    folder.Write("A.jpg", "upper");
    folder.Write("a.jpg", "lower");
    ScriptedFileCalls calls;
    NoReplaceRename renamer(calls);
    EXPECT_EQ(renamer.Rename(folder.Fd(), "A.jpg", "a.jpg"), EEXIST);
    EXPECT_EQ(folder.Read("A.jpg"), "upper");
    EXPECT_EQ(folder.Read("a.jpg"), "lower");
}

TEST(NoReplaceRename, HardLinksDifferingInCaseStayAsTheyWere) {
    // Two names of one file on a case-sensitive folder look like a case change of the same
    // file; the detour through a temporary name must find the new name taken and come back.
    Folder folder;
    folder.Write("A.jpg", "shared");
    ASSERT_EQ(::link(folder.PathOf("A.jpg").c_str(), folder.PathOf("a.jpg").c_str()), 0);
    ScriptedFileCalls calls;
    NoReplaceRename renamer(calls);
    EXPECT_EQ(renamer.Rename(folder.Fd(), "A.jpg", "a.jpg"), EEXIST);
    EXPECT_THAT(folder.Names(), ElementsAre("A.jpg", "a.jpg"));
}

// Real files under a case-insensitive view: every name given to a call means the entry
// whose name folds the same, as on FAT, exFAT or a case-folding ext4 folder.
class CaseInsensitiveCalls : public ScriptedFileCalls {
public:
    explicit CaseInsensitiveCalls(std::string path) : m_path(std::move(path)) {}

    int RenameNoReplace(int dirfd, const char* from, const char* to) override {
        if (noReplaceFails == 0 && Exists(to)) {
            log.push_back("renameat2 " + std::string(from) + " " + to);
            return EEXIST;
        }
        return ScriptedFileCalls::RenameNoReplace(dirfd, Resolve(from).c_str(), to);
    }
    int Link(int dirfd, const char* from, const char* to) override {
        if (linkFails == 0 && Exists(to)) {
            log.push_back("link " + std::string(from) + " " + to);
            return EEXIST;
        }
        return ScriptedFileCalls::Link(dirfd, Resolve(from).c_str(), to);
    }
    int Unlink(int dirfd, const char* name) override {
        return ScriptedFileCalls::Unlink(dirfd, Resolve(name).c_str());
    }
    int Rename(int dirfd, const char* from, const char* to) override {
        const std::string source = Resolve(from);
        const std::string target = Resolve(to);
        return ScriptedFileCalls::Rename(dirfd, source.c_str(),
                                         target == source ? to : target.c_str());
    }
    int StatNoFollow(int dirfd, const char* name, struct stat& st) override {
        return ScriptedFileCalls::StatNoFollow(dirfd, Resolve(name).c_str(), st);
    }

private:
    std::string Resolve(const std::string& name) const {
        forms::DirectoryReader folder(m_path);
        std::string found = name;
        while (const auto entry = folder.Next()) {
            if (base::FoldName(entry->name) == base::FoldName(name)) {
                found = entry->name;
            }
        }
        return found;
    }
    bool Exists(const std::string& name) const {
        struct stat st;
        return ::lstat((m_path + "/" + Resolve(name)).c_str(), &st) == 0;
    }

    std::string m_path;
};

class CaseInsensitiveFolder : public ::testing::TestWithParam<WayCase> {};

TEST_P(CaseInsensitiveFolder, ChangesTheCaseOfAFileThroughATemporaryName) {
    Folder folder;
    folder.Write("Holiday0.JPG", "photo");
    CaseInsensitiveCalls calls(folder.Path());
    calls.noReplaceFails = GetParam().noReplaceFails;
    calls.linkFails = GetParam().linkFails;
    NoReplaceRename renamer(calls);

    EXPECT_EQ(renamer.Rename(folder.Fd(), "Holiday0.JPG", "holiday0.JPG"), 0);
    EXPECT_THAT(folder.Names(), ElementsAre("holiday0.JPG"));
    EXPECT_EQ(folder.Read("holiday0.JPG"), "photo");
}

TEST_P(CaseInsensitiveFolder, AnotherFileUnderTheNewNameInOtherCaseIsKept) {
    Folder folder;
    folder.Write("a.jpg", "mine");
    folder.Write("HOLIDAY0.jpg", "theirs");
    CaseInsensitiveCalls calls(folder.Path());
    calls.noReplaceFails = GetParam().noReplaceFails;
    calls.linkFails = GetParam().linkFails;
    NoReplaceRename renamer(calls);

    EXPECT_EQ(renamer.Rename(folder.Fd(), "a.jpg", "holiday0.jpg"), EEXIST);
    EXPECT_THAT(folder.Names(), ElementsAre("HOLIDAY0.jpg", "a.jpg"));
    EXPECT_EQ(folder.Read("HOLIDAY0.jpg"), "theirs");
}

INSTANTIATE_TEST_SUITE_P(
    Renaming, CaseInsensitiveFolder,
    ::testing::Values(WayCase{"Flag", 0, 0, Way::NoReplaceFlag, {}},
                      WayCase{"LinkThenUnlink", EINVAL, 0, Way::LinkThenUnlink, {}},
                      WayCase{"CheckThenRename", EINVAL, EPERM, Way::CheckThenRename, {}}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace nomvex::rename
