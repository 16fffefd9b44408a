/*
 * Tests the directory reader on real folders, both for the entries it gives and for the
 * descriptors it holds. A reader opens a folder by path, or by name inside a folder already open,
 * and gives entries through Next() until an empty result; ReadAgain() starts a new pass. ReadAll
 * runs one pass to its end and is what the tests compare. Several tests also look at the
 * descriptor numbers themselves, to see who owns each, when it is closed and whether its position
 * moves.
 */
#include "platform/forms/files/DirectoryReader.h"

#include "tests/support/OpenDescriptors.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstddef>
#include <map>
#include <string>

namespace nomvex::forms {
namespace {

using test::OpenDescriptors;
using test::TempFolder;
using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

// Every entry the reader gives, with its kind as the reader resolves it.
std::map<std::string, unsigned char> ReadAll(DirectoryReader& reader) {
    std::map<std::string, unsigned char> entries;
    // An empty result ends the pass. A reader that could not open gives one at once, so the loop
    // ends there as well.
    while (const auto entry = reader.Next()) {
        // d_type is the kind itself, or DT_UNKNOWN where the file system does not report it.
        const unsigned char followed = reader.FollowedType(*entry);
        EXPECT_TRUE(entry->type == DT_UNKNOWN || entry->type == DT_LNK || entry->type == followed)
            << entry->name;
        entries.emplace(entry->name, followed);
    }
    return entries;
}

bool IsOpenDescriptor(int fd) {
    // F_GETFD only asks for the descriptor's flags and fails on a number that is not open. The
    // system reuses closed numbers, so ask before anything else is opened, or another file may
    // answer for the old one.
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(DirectoryReader, GivesEveryEntryButDotAndDotDotWithItsKind) {
    TempFolder folder;
    folder.Write("photo.jpg");
    folder.Write(".hidden");
    folder.MakeFolder("album");
    folder.MakeFifo("pipe");
    folder.MakeSymlink("to-photo", "photo.jpg");
    folder.MakeSymlink("to-album", "album");
    folder.MakeSymlink("dangling", "gone");

    DirectoryReader reader(folder.Path());
    ASSERT_TRUE(reader.IsOpen());
    // Links are listed as what they lead to: to-photo as a regular file, to-album as a folder. The
    // dangling link is still given, with DT_UNKNOWN because there is no target to ask, and it does
    // not count as an error of the reader.
    EXPECT_THAT(
        ReadAll(reader),
        UnorderedElementsAre(Pair("photo.jpg", DT_REG), Pair(".hidden", DT_REG),
                             Pair("album", DT_DIR), Pair("pipe", DT_FIFO), Pair("to-photo", DT_REG),
                             Pair("to-album", DT_DIR), Pair("dangling", DT_UNKNOWN)));
    EXPECT_EQ(reader.Error(), 0);
    EXPECT_FALSE(reader.Next());  // stays at the end
}

TEST(DirectoryReader, AFolderThatCannotBeOpenedSaysWhy) {
    TempFolder folder;
    folder.Write("plain-file");
    struct Case {
        std::string path;
        int error;
    };
    for (const auto& [path, error] :
         {Case{folder.PathOf("missing"), ENOENT}, Case{folder.PathOf("plain-file"), ENOTDIR}}) {
        DirectoryReader reader(path);
        EXPECT_FALSE(reader.IsOpen()) << path;
        EXPECT_EQ(reader.Error(), error) << path;
        // With no folder open there is no descriptor to hand out, and Next() gives nothing from
        // the first call on.
        EXPECT_EQ(reader.Fd(), -1);
        EXPECT_FALSE(reader.Next());
    }
}

TEST(DirectoryReader, ItsDescriptorIsTheFolderUntilTheReaderEnds) {
    TempFolder folder;
    folder.MakeFolder("album");
    folder.Write("album/a.jpg");
    // Declared outside the block so that the number can still be checked once the reader is gone.
    int fd;
    {
        DirectoryReader reader(folder.PathOf("album"));
        fd = reader.Fd();
        ASSERT_GE(fd, 0);
        // Still the same folder after the path has gone elsewhere: what is done through the
        // descriptor after reading happens where the entries were read.
        ASSERT_EQ(::rename(folder.PathOf("album").c_str(), folder.PathOf("moved").c_str()), 0);
        ReadAll(reader);
        EXPECT_EQ(::renameat(fd, "a.jpg", fd, "b.jpg"), 0);
        EXPECT_TRUE(folder.Exists("moved/b.jpg"));
        EXPECT_TRUE(IsOpenDescriptor(fd));
    }
    EXPECT_FALSE(IsOpenDescriptor(fd));  // closed with the reader, nothing left open
}

TEST(DirectoryReader, OpensAnEntryOfAnOpenFolderWithADescriptorOfItsOwn) {
    TempFolder folder;
    folder.MakeFolder("album");
    folder.Write("album/a.jpg");
    folder.Write("top.txt");
    const int dirfd = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dirfd, 0);
    {
        DirectoryReader sub(dirfd, "album");
        EXPECT_THAT(ReadAll(sub), ElementsAre(Pair("a.jpg", DT_REG)));
        // Opening "." gives the same folder under another descriptor number. The reader can then
        // close its own without closing dirfd, which the check after the block relies on.
        DirectoryReader same(dirfd, ".");
        EXPECT_NE(same.Fd(), dirfd);
        EXPECT_THAT(ReadAll(same),
                    UnorderedElementsAre(Pair("album", DT_DIR), Pair("top.txt", DT_REG)));
        DirectoryReader missing(dirfd, "none");
        EXPECT_EQ(missing.Error(), ENOENT);
    }
    EXPECT_TRUE(IsOpenDescriptor(dirfd));  // the caller's, untouched
    ::close(dirfd);
}

TEST(DirectoryReader, ReadingAgainShowsTheFolderAsItIsNowAndNeverMovesTheKeptDescriptor) {
    TempFolder folder;
    folder.Write("a.jpg");
    DirectoryReader reader(folder.Path());
    const int kept = reader.Fd();
    EXPECT_THAT(ReadAll(reader), ElementsAre(Pair("a.jpg", DT_REG)));
    // Where the first pass left the kept descriptor; a rewind would set it back to 0.
    const off_t place = ::lseek(kept, 0, SEEK_CUR);
    // At 0 a rewound descriptor would look just like an untouched one, and the comparisons below
    // would prove nothing.
    ASSERT_NE(place, 0);
    for (const char* added : {"b.jpg", "c.jpg"}) {
        folder.Write(added);
        reader.ReadAgain();
        EXPECT_EQ(reader.Fd(), kept);
        // Checked straight after ReadAgain() and once more after the last pass, since both
        // starting a pass and reading it could move the position.
        EXPECT_EQ(::lseek(kept, 0, SEEK_CUR), place);
        EXPECT_THAT(ReadAll(reader), testing::Contains(Pair(added, DT_REG)));
    }
    EXPECT_EQ(::lseek(kept, 0, SEEK_CUR), place);
}

TEST(DirectoryReader, MovingHandsTheOpenFolderOver) {
    TempFolder folder;
    folder.Write("a.jpg");
    TempFolder other;
    DirectoryReader first(folder.Path());
    const int fd = first.Fd();
    // The same number in second shows that the open folder itself was handed over, not opened a
    // second time; first is left closed.
    DirectoryReader second(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(second.Fd(), fd);

    // Opened on another folder so that the assignment below has something to let go of.
    DirectoryReader third(other.Path());
    const int otherFd = third.Fd();
    third = std::move(second);
    EXPECT_FALSE(IsOpenDescriptor(otherFd));  // the folder it held is closed
    EXPECT_EQ(third.Fd(), fd);
    EXPECT_THAT(ReadAll(third), ElementsAre(Pair("a.jpg", DT_REG)));
}

TEST(DirectoryReader, LeavesNoDescriptorOpenOnAnyPath) {
    TempFolder folder;
    folder.Write("a.jpg");
    folder.Write("plain-file");
    folder.MakeFolder("gone");
    // Taken before the first reader exists and compared after the block, when the readers in it
    // have been destroyed. The block goes through reading again, moving, assigning over an open
    // reader and failing to open.
    const std::ptrdiff_t before = OpenDescriptors();
    {
        DirectoryReader reader(folder.Path());
        ReadAll(reader);
        reader.ReadAgain();
        reader.ReadAgain();  // the pass before is closed, not left behind
        ReadAll(reader);
        DirectoryReader moved(std::move(reader));
        DirectoryReader onto(folder.Path());
        onto.ReadAgain();
        onto = std::move(moved);
        DirectoryReader missing(folder.PathOf("missing"));
        DirectoryReader notFolder(folder.PathOf("plain-file"));
        // Opened while the folder still exists. Once it is removed, reading again must fail with
        // ENOENT, and that path too must leave no descriptor behind.
        DirectoryReader removed(folder.PathOf("gone"));
        ASSERT_EQ(::rmdir(folder.PathOf("gone").c_str()), 0);
        removed.ReadAgain();
        EXPECT_EQ(removed.Error(), ENOENT);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace nomvex::forms
