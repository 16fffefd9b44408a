// Runs of nomvex-rename on real network folders: sshfs to an sshd of the test's own, and a
// Samba share of the test's own reached through smbnetfs and through gvfs, all on 127.0.0.1.
// A long run, two runs at once, a change of case alone, and a listing that is out of date:
// nothing is replaced and nothing is lost, counted and compared on the server's own disk.
// Each case skips, saying why, where the machine cannot start the server or mount it.
// (Two runs from two gvfs mounts of one share, and another program creating the run's new
// names on the server, are in SambaSharesTest.cpp.)

#include "FolderFiles.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/MountedFileSystem.h"
#include "tests/support/SambaShare.h"
#include "tests/support/StateHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace nomvex::rename {
namespace {

using test::ChildProgram;
using test::MountedFileSystem;
using test::SambaShare;
using test_files::Contents;
using test_files::Line;
using test_files::Read;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const test::StateHome kStateHome;

enum class Kind { Sshfs, Smbnetfs, Gvfs };

// One network folder, mounted for one case: the mounted path, the same folder on the
// server's disk, and how nomvex-rename is to be run there.
class NetworkFolder {
public:
    explicit NetworkFolder(Kind kind) {
        if (kind == Kind::Sshfs) {
            m_sshfs.emplace(MountedFileSystem::Sshfs());
            m_missing = m_sshfs->Missing();
            m_path = m_sshfs->Path();
            m_server = m_sshfs->Underneath();
            return;
        }
        m_samba = std::make_unique<SambaShare>();
        m_path = kind == Kind::Gvfs ? m_samba->MountThroughGvfs("127.0.0.1")
                                    : m_samba->MountThroughSmbnetfs();
        m_missing = m_samba->Missing();
        m_server = m_samba->Folder();
        // smbnetfs enforces no way of renaming: a user alone on the share agrees.
        m_unsafe = kind == Kind::Smbnetfs;
    }

    const std::string& Missing() const { return m_missing; }
    const std::string& Path() const { return m_path; }
    const std::string& Server() const { return m_server; }

    std::vector<std::string> Command(const std::string& pattern, const std::string& base) const {
        std::vector<std::string> command = {"timeout", "900", NOMVEX_RENAME_FOLDER};
        if (m_unsafe) {
            command.push_back("--unsafe-share");
        }
        command.insert(command.end(), {m_path, pattern, base});
        return command;
    }
    std::vector<std::string> Environment() const {
        return m_samba ? m_samba->Environment() : std::vector<std::string>{};
    }
    ChildProgram::Outcome Run(const std::string& pattern, const std::string& base) const {
        return ChildProgram::Run(Command(pattern, base), Environment());
    }

private:
    std::optional<MountedFileSystem> m_sshfs;
    std::unique_ptr<SambaShare> m_samba;
    std::string m_missing, m_path, m_server;
    bool m_unsafe = false;
};

// Each case on each network folder, as a test of its own, so that one skips alone.
class NetworkFolders : public ::testing::TestWithParam<Kind> {};

INSTANTIATE_TEST_SUITE_P(On, NetworkFolders,
                         ::testing::Values(Kind::Sshfs, Kind::Smbnetfs, Kind::Gvfs),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(info.param == Kind::Sshfs      ? "Sshfs"
                                                : info.param == Kind::Smbnetfs ? "Smbnetfs"
                                                                               : "Gvfs");
                         });

// IMG_1000.jpg, IMG_1001.jpg, ... on the server, each holding "photo i": one name length, so
// that the list's order is the order of i.
std::map<std::string, std::string> WritePhotos(const std::string& folder, int count) {
    std::map<std::string, std::string> photos;
    for (int i = 0; i < count; ++i) {
        const std::string name = "IMG_" + std::to_string(1000 + i) + ".jpg";
        photos[name] = "photo " + std::to_string(i);
        test_files::Write(folder + "/" + name, photos[name]);
    }
    return photos;
}

// The folder on the server after a whole run of base over those photos, its list included.
std::map<std::string, std::string> Renamed(const std::map<std::string, std::string>& photos,
                                           const std::string& base) {
    std::map<std::string, std::string> after;
    std::string list;
    int i = 0;
    for (const auto& [name, content] : photos) {
        const std::string newName = base + std::to_string(i++) + ".jpg";
        after[newName] = content;
        list += Line(name, newName);
    }
    after["files.txt"] = list;
    return after;
}

TEST_P(NetworkFolders, ARunOfTwoThousandFilesRenamesEveryOneAndReplacesNothing) {
    constexpr int kFiles = 2000;
    NetworkFolder folder(GetParam());
    MOUNT_OR_SKIP(folder);
    const auto photos = WritePhotos(folder.Server(), kFiles);
    // Another program's file under a name the run gives late: it stays, and only the one
    // photo meant for that name keeps its own.
    test_files::Write(folder.Server() + "/holiday1999.jpg", "theirs");
    const auto outcome = folder.Run("IMG_*.jpg", "holiday");

    auto expected = Renamed(photos, "holiday");
    expected.erase("files.txt");
    expected["holiday1999.jpg"] = "theirs";
    expected["IMG_2999.jpg"] = "photo 1999";
    // A Samba server may refuse a rename for a moment while it still holds the file open for
    // another handle (a sharing violation, told as "in use"): such a file keeps its old name
    // and content and is named in the report.
    int inUse = 0;
    const std::regex refused("(IMG_[0-9]+\\.jpg) to (holiday[0-9]+\\.jpg): in use");
    for (std::sregex_iterator it(outcome.err.begin(), outcome.err.end(), refused), end; it != end;
         ++it) {
        expected.erase((*it)[2].str());
        expected[(*it)[1].str()] = photos.at((*it)[1].str());
        ++inUse;
    }
    EXPECT_LE(inUse, 2) << "a sharing violation is a moment's, not the rule";
    auto after = Contents(folder.Server());
    const std::string list = after["files.txt"];
    after.erase("files.txt");
    EXPECT_EQ(after.size(), expected.size());
    EXPECT_TRUE(after == expected) << outcome.err;
    EXPECT_EQ(outcome.status, 1);
    if (inUse == 0) {
        EXPECT_EQ(outcome.err,
                  "nomvex-rename: Renamed 1999 of the 2000 files listed. 1 kept its old name: "
                  "IMG_2999.jpg to holiday1999.jpg: the name is taken.\n");
    } else {
        EXPECT_THAT(outcome.err, HasSubstr("Renamed " + std::to_string(1999 - inUse) +
                                           " of the 2000 files listed."));
        EXPECT_THAT(outcome.err, HasSubstr("IMG_2999.jpg to holiday1999.jpg: the name is taken."));
    }
    EXPECT_EQ(list, Renamed(photos, "holiday")["files.txt"]);
}

// Two runs of one folder at once, from the one mount: they take turns under the folder's lock,
// so the second renames what the first left.
TEST_P(NetworkFolders, TwoRunsAtOnceLoseNothingAndReplaceNothing) {
    constexpr int kFiles = 200;
    NetworkFolder folder(GetParam());
    MOUNT_OR_SKIP(folder);
    const auto photos = WritePhotos(folder.Server(), kFiles);
    std::vector<ChildProgram::Outcome> outcomes;
    {
        ChildProgram first(folder.Command("*.jpg", "trip"), folder.Environment());
        ChildProgram second(folder.Command("*.jpg", "trip"), folder.Environment());
        outcomes.push_back(first.Wait());
        outcomes.push_back(second.Wait());
    }
    SCOPED_TRACE("first: " + outcomes[0].err + "\nsecond: " + outcomes[1].err);
    // Every photo once, under one of the run's names, whichever run gave it.
    std::multiset<std::string> before, after;
    for (const auto& [name, content] : photos) {
        before.insert(content);
    }
    for (const auto& [name, content] : Contents(folder.Server())) {
        EXPECT_NE(name[0], '.') << "left behind: " << name;
        if (name != "files.txt") {
            EXPECT_THAT(name, StartsWith("trip"));
            after.insert(content);
        }
    }
    EXPECT_EQ(after, before);
    int whole = 0;
    for (const auto& outcome : outcomes) {
        whole += outcome.status == 0;
        if (outcome.status != 0) {
            EXPECT_EQ(outcome.status, 1);
            EXPECT_THAT(outcome.err, StartsWith("nomvex-rename: Renamed "));
        }
    }
    EXPECT_GE(whole, 1);
}

// Names that differ from their new names only in case. Samba folds case (its default for SMB2
// clients), where the rename goes by a hidden name of the run's own; sshfs to ext4 or tmpfs
// does not, and there it is a rename like any other.
TEST_P(NetworkFolders, AChangeOfCaseAloneRenamesEveryFileAndLosesNone) {
    NetworkFolder folder(GetParam());
    MOUNT_OR_SKIP(folder);
    for (int i = 0; i < 3; ++i) {
        test_files::Write(folder.Server() + "/Trip" + std::to_string(i) + ".JPG",
                          "photo " + std::to_string(i));
    }
    const auto outcome = folder.Run("*.jpg", "trip");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(Contents(folder.Server()),
              (std::map<std::string, std::string>{
                  {"files.txt", Line("Trip0.JPG", "trip0.JPG") + Line("Trip1.JPG", "trip1.JPG") +
                                    Line("Trip2.JPG", "trip2.JPG")},
                  {"trip0.JPG", "photo 0"},
                  {"trip1.JPG", "photo 1"},
                  {"trip2.JPG", "photo 2"}}));
}

// Two runs of one server folder at once from two sshfs mounts, as from two computers: the
// folder's lock does not reach from one to the other, so each renames and meets the other's
// renames as names taken or files gone, and says so.
TEST(Sshfs, TwoRunsFromTwoMountsLoseNothingAndReplaceNothing) {
    constexpr int kFiles = 200;
    MountedFileSystem fs = MountedFileSystem::Sshfs();
    const std::string second = fs.MountAgain();
    MOUNT_OR_SKIP(fs);
    const auto photos = WritePhotos(fs.Underneath(), kFiles);
    std::vector<ChildProgram::Outcome> outcomes;
    {
        ChildProgram a({NOMVEX_RENAME_FOLDER, fs.Path(), "IMG_*.jpg", "trip"});
        ChildProgram b({NOMVEX_RENAME_FOLDER, second, "IMG_*.jpg", "trip"});
        outcomes.push_back(a.Wait());
        outcomes.push_back(b.Wait());
    }
    std::string listing;
    std::multiset<std::string> before, after;
    for (const auto& [name, content] : photos) {
        before.insert(content);
    }
    for (const auto& [name, content] : Contents(fs.Underneath())) {
        listing += name + "=" + (name == "files.txt" ? "(list)" : content) + "; ";
        EXPECT_NE(name[0], '.') << "left behind: " << name;
        if (name != "files.txt") {
            after.insert(content);
        }
    }
    SCOPED_TRACE("first: " + outcomes[0].err + "\nsecond: " + outcomes[1].err +
                 "\nserver: " + listing);
    EXPECT_EQ(after, before);
    // Between them the two reports count every rename made, and none that the other made.
    int reported = 0, underNewNames = 0;
    for (const auto& outcome : outcomes) {
        std::smatch renamed;
        if (outcome.status == 0) {
            reported += kFiles;
        } else if (std::regex_search(outcome.err, renamed,
                                     std::regex("^nomvex-rename: Renamed ([0-9]+) of the "))) {
            EXPECT_EQ(outcome.status, 1);
            reported += std::stoi(renamed[1]);
        } else {
            ADD_FAILURE() << "no count of files renamed: " << outcome.err;
        }
    }
    for (const auto& [name, content] : Contents(fs.Underneath())) {
        underNewNames += name.rfind("trip", 0) == 0;
    }
    EXPECT_EQ(reported, underNewNames);
}

// sshfs keeps a folder's listing for some 20 s: files removed on the server meanwhile are still
// listed, under the lock too. The run renames what is there and names the files that were gone.
TEST(Sshfs, FilesGoneFromACachedListingAreNamedAsGone) {
    NetworkFolder folder(Kind::Sshfs);
    MOUNT_OR_SKIP(folder);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
        test_files::Write(folder.Path() + "/" + name, name);
    }
    const auto listed = ChildProgram::Run({"ls", folder.Path()});
    ASSERT_EQ(listed.out, "a.jpg\nb.jpg\nc.jpg\nd.jpg\n");
    ASSERT_EQ(::unlink((folder.Server() + "/a.jpg").c_str()), 0);
    ASSERT_EQ(::unlink((folder.Server() + "/c.jpg").c_str()), 0);
    if (ChildProgram::Run({"ls", folder.Path()}).out != listed.out) {
        GTEST_SKIP() << "this sshfs showed the removal at once: its listing is not cached";
    }

    const auto outcome = folder.Run("*.jpg", "holiday");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "nomvex-rename: Renamed 2 of the 4 files listed. The files a.jpg and c.jpg were "
              "gone.\n");
    EXPECT_EQ(Contents(folder.Server()),
              (std::map<std::string, std::string>{
                  {"files.txt", Line("a.jpg", "holiday0.jpg") + Line("b.jpg", "holiday1.jpg") +
                                    Line("c.jpg", "holiday2.jpg") + Line("d.jpg", "holiday3.jpg")},
                  {"holiday1.jpg", "b.jpg"},
                  {"holiday3.jpg", "d.jpg"}}));
}

}  // namespace
}  // namespace nomvex::rename
