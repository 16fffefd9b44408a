// Where the journal lives, how it keeps itself to itself, and how it reads what a run cut
// short left.

#include "rename/JournalStore.h"

#include "rename/FileCalls.h"
#include "rename/JournalBytes.h"
#include "tests/support/OpenDescriptors.h"
#include "tests/support/StateHome.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <string>

namespace nomvex::rename {
namespace {

using test::TempFolder;

TEST(JournalStore, LivesWhereTheXdgBaseDirectoryRulesSay) {
    struct Case {
        const char* stateHome;  // null: unset
        const char* home;
        const char* place;
    };
    const Case cases[] = {
        {"/data/state", "/home/ann", "/data/state"},
        {nullptr, "/home/ann", "/home/ann/.local/state"},
        {"", "/home/ann", "/home/ann/.local/state"},
        // Relative paths are to be ignored.
        {"state", "/home/ann", "/home/ann/.local/state"},
        {nullptr, "/", "/.local/state"},
        {"/data/state", nullptr, "/data/state"},
        // Nowhere: never a folder relative to wherever the program runs.
        {nullptr, nullptr, ""},
        {"", "", ""},
        {"state", "home/ann", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JournalStore::Locate(c.stateHome, c.home), c.place)
            << (c.stateHome ? c.stateHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
    EXPECT_EQ(JournalStore("/data/state").Path(), "/data/state/nomvex/journal");
}

mode_t ModeOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(JournalStore, MakesPrivateFoldersAndFilesOnlyInFoldersOfItsOwn) {
    TempFolder state, folder;
    const std::string home = state.PathOf("deeper/state");  // made as it is needed
    JournalStore store(home);
    const std::ptrdiff_t descriptors = test::OpenDescriptors();
    CallsFd file;
    std::uint64_t id = 0;
    ASSERT_EQ(store.BeginRun(folder.Path(), file, id), 0);
    file.Reset();
    EXPECT_EQ(ModeOf(home), 0700u);
    EXPECT_EQ(ModeOf(home + "/nomvex"), 0700u);
    EXPECT_EQ(ModeOf(store.Path()), 0700u);
    EXPECT_EQ(ModeOf(store.Path() + "/" + JournalStore::IndexName(folder.Path(), 0)), 0600u);
    EXPECT_EQ(ModeOf(store.Path() + "/" + JournalStore::RunName(folder.Path(), 0, id)), 0600u);

    // A link where the program's folder is, or a folder that others may write into, is
    // never used, and nothing is written where the link points.
    TempFolder elsewhere, linked, shared;
    linked.MakeSymlink("nomvex", elsewhere.Path());
    EXPECT_EQ(JournalStore(linked.Path()).BeginRun(folder.Path(), file, id),
              JournalStore::kNotPrivate);
    EXPECT_TRUE(elsewhere.Names().empty());
    shared.MakeFolder("nomvex");
    ASSERT_EQ(::chmod(shared.PathOf("nomvex").c_str(), 0777), 0);
    EXPECT_EQ(JournalStore(shared.Path()).BeginRun(folder.Path(), file, id),
              JournalStore::kNotPrivate);
    EXPECT_FALSE(shared.Exists("nomvex/journal"));
    file.Reset();
    EXPECT_EQ(test::OpenDescriptors(), descriptors);  // refused or not, nothing left open
}

TEST(JournalStore, APathOfTheSameHashGetsAPlaceOfItsOwn) {
    test::StateHome home;
    JournalStore store(home.Path());
    TempFolder folder;
    // Another path's index where this folder's first would be.
    FolderIndex other{"/some/other/folder", {{42, FolderIndex::State::Recorded}}};
    CallsFd file;
    std::uint64_t id = 0;
    ASSERT_EQ(store.BeginRun("/warm-up", file, id), 0);  // makes the journal's folders
    file.Reset();
    const std::string taken = store.Path() + "/" + JournalStore::IndexName(folder.Path(), 0);
    {
        FILE* out = std::fopen(taken.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        const std::string bytes = other.Bytes();
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    EXPECT_EQ(store.StateOf(folder.Path()), JournalStore::LastRun::None);
    ASSERT_EQ(store.BeginRun(folder.Path(), file, id), 0);
    file.Reset();
    EXPECT_EQ(store.StateOf(folder.Path()), JournalStore::LastRun::ToUndo);
    struct stat st;
    EXPECT_EQ(::stat((store.Path() + "/" + JournalStore::IndexName(folder.Path(), 1)).c_str(), &st),
              0);
    // The other index is as it was.
    FILE* in = std::fopen(taken.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    char buffer[256];
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, in);
    std::fclose(in);
    EXPECT_EQ(std::string(buffer, got), other.Bytes());
}

TEST(RunRecords, ARecordCutShortAndWhatFollowsItAreIgnored) {
    FileIdentity none;
    std::string bytes = RunRecords::Header("/photos", FileIdentity::Way::Stat, 0xEF53, none);
    std::size_t ends[3];
    const char* names[3][2] = {{"a.jpg", "h0.jpg"}, {"b\n.jpg", "h1.jpg"}, {"c\xFF.jpg", "h2.jpg"}};
    for (int i = 0; i < 3; ++i) {
        RunRecords::AppendRecord(bytes, names[i][0], names[i][1], none);
        ends[i] = bytes.size();
    }
    for (std::size_t size = ends[1]; size <= ends[2]; ++size) {
        const auto run = RunRecords::Parse(bytes.substr(0, size));
        ASSERT_TRUE(run);
        ASSERT_EQ(run->Count(), size == ends[2] ? 3u : 2u) << size;
        EXPECT_EQ(run->At(1).oldName, "b\n.jpg");
        EXPECT_EQ(run->At(1).newName, "h1.jpg");
    }
    // Zeros where a crash left the end of a file unwritten.
    const auto zeros = RunRecords::Parse(bytes.substr(0, ends[1]) + std::string(64, '\0'));
    ASSERT_TRUE(zeros);
    EXPECT_EQ(zeros->Count(), 2u);
    EXPECT_EQ(zeros->FolderPath(), "/photos");
    // Without a whole header it is no journal.
    EXPECT_FALSE(RunRecords::Parse(bytes.substr(0, 10)));
    EXPECT_FALSE(RunRecords::Parse(std::string(RunRecords::kOlderMagic) + bytes.substr(8)));
}

// The bytes as the format gives them, checksums worked out apart from the code (a bitwise
// CRC-32C).
TEST(FolderIndex, IsWrittenInTheDocumentedFormat) {
    using namespace std::string_literals;
    const FolderIndex index{"/photos", {{7, FolderIndex::State::Pending}}};
    EXPECT_EQ(index.Bytes(),
              "NMVXJIX2"
              "\x07\0\0\0/photos"
              "\x01\0\0\0"
              "\x07\0\0\0\0\0\0\0\x03"
              "\x6a\xae\xbb\x76"s);
    std::string closing;
    RunRecords::AppendClosing(closing, 3);
    EXPECT_EQ(closing, "\x09\0\0\0\x02\x03\0\0\0\0\0\0\0\x50\x75\x21\x39"s);
}

TEST(FolderIndex, OnlyAWholeIndexIsRead) {
    const FolderIndex index{"/photos\n2",
                            {{7, FolderIndex::State::Recorded}, {9, FolderIndex::State::Settled}}};
    const std::string bytes = index.Bytes();
    const auto read = FolderIndex::Parse(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->path, "/photos\n2");
    ASSERT_EQ(read->runs.size(), 2u);
    EXPECT_EQ(read->runs[1].id, 9u);
    EXPECT_EQ(read->runs[1].state, FolderIndex::State::Settled);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(FolderIndex::Parse(bytes.substr(0, size))) << size;
    }
    EXPECT_FALSE(FolderIndex::Parse(bytes + "x"));
}

}  // namespace
}  // namespace nomvex::rename
