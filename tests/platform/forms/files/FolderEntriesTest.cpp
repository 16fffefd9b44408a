// One reading of a folder serving both the folder list and the file list.

#include "platform/forms/files/FileListModel.h"
#include "platform/forms/files/FolderEntries.h"
#include "platform/forms/files/FolderListModel.h"

#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>

namespace nomvex::forms {
namespace {

using test::TempFolder;
using ::testing::ElementsAre;

TEST(FolderEntries, TheFileListIsMadeFromTheFolderListsReadingWithoutReadingAgain) {
    TempFolder folder;
    folder.MakeFolder("sub");
    for (const char* name : {"b.JPG", "a.jpg", ".hidden.jpg", "notes.txt"}) {
        folder.Write(name);
    }
    folder.MakeSymlink("link.jpg", "a.jpg");

    FolderListModel folders(folder.Path());
    ASSERT_EQ(folders.Count(), folders.CurrentFolderRow() + 2);
    EXPECT_EQ(folders.RowAt(folders.CurrentFolderRow() + 1).name, "sub");
    auto reading = folders.TakeReading();
    ASSERT_TRUE(reading);
    EXPECT_FALSE(folders.TakeReading());  // handed over once

    // Changes after the reading: a list made from it shows the folder as it was read, which
    // a second reading of the folder would not.
    folder.Write("late.jpg");
    ASSERT_EQ(::unlink(folder.PathOf("b.JPG").c_str()), 0);
    FileListModel files;
    files.SetPattern("*.jpg");
    files.SetPath(std::move(*reading));
    EXPECT_EQ(files.Path(), folder.Path());
    EXPECT_EQ(files.FolderError(), 0);
    EXPECT_THAT(files.Entries(), ElementsAre("a.jpg", "b.JPG", "link.jpg"));

    // The reading's folder stays open: a refresh reads that folder as it is now.
    files.Refresh();
    EXPECT_THAT(files.Entries(), ElementsAre("a.jpg", "late.jpg", "link.jpg"));

    // Every reading of the folder list is kept for the taking, and only the last.
    folders.Refresh();
    folders.Refresh();
    EXPECT_TRUE(folders.TakeReading());
    EXPECT_FALSE(folders.TakeReading());
}

TEST(FolderEntries, AFolderThatCannotBeReadGivesAnEmptyListThatSaysWhy) {
    TempFolder folder;
    FolderEntries reading(folder.PathOf("missing"));
    EXPECT_EQ(reading.Count(), 0u);
    FileListModel files;
    files.SetPath(std::move(reading));
    EXPECT_EQ(files.Count(), 0u);
    EXPECT_EQ(files.FolderError(), ENOENT);
    EXPECT_EQ(files.FolderFd(), -1);
}

}  // namespace
}  // namespace nomvex::forms
