#include "platform/forms/files/FileListModel.h"

#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <string>

namespace nomvex::forms {
namespace {

using test::TempFolder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(FileListModel, ListsFilesAndLinksToFilesOnly) {
    TempFolder folder;
    folder.Write("photo.jpg");
    folder.Write(".hidden.jpg");
    folder.MakeFolder("album.jpg");
    folder.MakeFifo("pipe.jpg");
    folder.MakeSymlink("link.jpg", "photo.jpg");
    folder.MakeSymlink("to-folder.jpg", "album.jpg");
    folder.MakeSymlink("dangling.jpg", "gone.jpg");
    folder.MakeSymlink("to-elsewhere.jpg", "/dev/null");

    EXPECT_THAT(FileListModel(folder.Path(), "*.jpg").Entries(),
                ElementsAre("link.jpg", "photo.jpg"));
}

TEST(FileListModel, SortsWithCaseIgnoredAndTiesByBytes) {
    TempFolder folder;
    for (const char* name : {"b.jpg", "IMGA.jpg", "IMG_1.jpg", "a.jpg", "A.jpg", "A.JPG",
                             "\xC3\x89t\xC3\xA9.jpg", "\xC3\xA9t\xC3\xA9.jpg", "z.jpg"}) {
        folder.Write(name);
    }
    // Folded: "a.jpg" three times (ties by bytes: "A.JPG" < "A.jpg" < "a.jpg"), "b.jpg",
    // "img_1.jpg" before "imga.jpg" ('_' is 0x5F, 'a' 0x61), "z.jpg", then "été.jpg",
    // whose first folded byte 0xC3 is above every ASCII letter.
    EXPECT_THAT(FileListModel(folder.Path(), "*").Entries(),
                ElementsAre("A.JPG", "A.jpg", "a.jpg", "b.jpg", "IMG_1.jpg", "IMGA.jpg", "z.jpg",
                            "\xC3\x89t\xC3\xA9.jpg", "\xC3\xA9t\xC3\xA9.jpg"));
}

TEST(FileListModel, SortsNamesThatShareALongStartAsWellAsOthers) {
    // As after a run, every name starts alike; several go on alike well past that.
    TempFolder folder;
    for (const char* name :
         {"holiday2.jpg", "holiday100.jpg", "holiday10.jpg", "holiday-2024-summer-beach.jpg",
          "holiday-2024-summer-beach-\xC3\xA9.jpg", "holiday-2024-summer-beach-B.jpg",
          "holiday-2024-summer-beach-a.jpg", "HOLIDAY-2024-summer-beach-a.jpg", "holiday",
          "Holiday"}) {
        folder.Write(name);
    }
    // Folded, byte by byte: "holiday" is the shortest; '-' (0x2D) comes before '.' (0x2E) and
    // the digits; "a" before "b" before the 0xC3 that starts "é"; "10." before "100"
    // ('.' before '0'); equal folds by their exact bytes, capitals first.
    EXPECT_THAT(
        FileListModel(folder.Path(), "*").Entries(),
        ElementsAre("Holiday", "holiday", "HOLIDAY-2024-summer-beach-a.jpg",
                    "holiday-2024-summer-beach-a.jpg", "holiday-2024-summer-beach-B.jpg",
                    "holiday-2024-summer-beach-\xC3\xA9.jpg", "holiday-2024-summer-beach.jpg",
                    "holiday10.jpg", "holiday100.jpg", "holiday2.jpg"));
}

TEST(FileListModel, NamesThatAreNotUtf8KeepTheirBytes) {
    TempFolder folder;
    folder.Write("caf\xE9.jpg");
    folder.Write("CAF\xC9.JPG");
    folder.Write("caf\xC3\xA9.jpg");
    // ASCII folding only for the Latin-1 names: "caf\xC9.jpg" < "caf\xE9.jpg"; the UTF-8 name
    // folds to "caf\xC3\xA9.jpg", and 0xC3 sorts below 0xC9.
    EXPECT_THAT(FileListModel(folder.Path(), "caf?.jpg").Entries(),
                ElementsAre("caf\xC3\xA9.jpg", "CAF\xC9.JPG", "caf\xE9.jpg"));
}

TEST(FileListModel, PatternAndFolderChangesReadAgain) {
    TempFolder folder;
    folder.Write("a.jpg");
    folder.Write("b.png");
    folder.Write("c.txt");
    FileListModel files(folder.Path(), "*.jpg;*.png");
    EXPECT_THAT(files.Entries(), ElementsAre("a.jpg", "b.png"));

    files.SetPattern("*.txt");
    EXPECT_THAT(files.Entries(), ElementsAre("c.txt"));

    folder.Write("d.txt");
    EXPECT_THAT(files.Entries(), ElementsAre("c.txt"));  // a snapshot until refreshed
    files.Refresh();
    EXPECT_THAT(files.Entries(), ElementsAre("c.txt", "d.txt"));

    TempFolder other;
    other.Write("e.txt");
    files.SetPath(other.Path());
    EXPECT_THAT(files.Entries(), ElementsAre("e.txt"));
}

TEST(FileListModel, RefreshReadsTheFolderListedWhateverItsPathNamesNow) {
    TempFolder outer;
    outer.MakeFolder("photos");
    outer.Write("photos/a.jpg");
    FileListModel files(outer.PathOf("photos"), "*");
    ASSERT_GE(files.FolderFd(), 0);
    ASSERT_EQ(::rename(outer.PathOf("photos").c_str(), outer.PathOf("moved").c_str()), 0);
    outer.MakeFolder("photos");
    outer.Write("photos/other.jpg");
    outer.Write("moved/b.jpg");

    files.Refresh();
    EXPECT_THAT(files.Entries(), ElementsAre("a.jpg", "b.jpg"));
    files.SetPath(outer.PathOf("photos"));  // setting the path opens it anew
    EXPECT_THAT(files.Entries(), ElementsAre("other.jpg"));
}

TEST(FileListModel, AFolderThatCannotBeReadIsEmptyAndSaysWhy) {
    TempFolder folder;
    folder.Write("plain-file");
    folder.MakeFolder("empty");
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {folder.PathOf("missing"), ENOENT},
        {folder.PathOf("plain-file"), ENOTDIR},
        {"", ENOENT},
        {folder.PathOf("empty"), 0},  // empty, and read
    };
    for (const auto& c : cases) {
        const FileListModel files(c.path, "*");
        EXPECT_THAT(files.Entries(), IsEmpty()) << c.path;
        EXPECT_EQ(files.FolderError(), c.error) << c.path;
        EXPECT_EQ(files.FolderFd() >= 0, c.error == 0) << c.path;
    }
}

TEST(FileListModel, TheErrorFollowsEachReading) {
    TempFolder folder;
    folder.MakeFolder("sub");
    folder.Write("sub/a.jpg");
    FileListModel files(folder.PathOf("gone"), "*.jpg");
    ASSERT_EQ(files.FolderError(), ENOENT);
    files.SetPath(folder.PathOf("sub"));
    EXPECT_EQ(files.FolderError(), 0);
    EXPECT_THAT(files.Entries(), ElementsAre("a.jpg"));

    // The folder goes while the list shows it: the next reading says so.
    ASSERT_EQ(std::remove(folder.PathOf("sub/a.jpg").c_str()), 0);
    ASSERT_EQ(::rmdir(folder.PathOf("sub").c_str()), 0);
    files.Refresh();
    EXPECT_EQ(files.FolderError(), ENOENT);
    EXPECT_THAT(files.Entries(), IsEmpty());
}

}  // namespace
}  // namespace nomvex::forms
