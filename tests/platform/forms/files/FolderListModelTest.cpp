/*
 * Checks the folder list against real folders made in a temporary place, and path resolution
 * against plain strings. Rows are turned into text of level, name and path, so that a whole list
 * is compared in one step and a failure prints readably. The rows are read when the model is made
 * and again by SetPath or Refresh, so each test prepares its folders before the call whose rows it
 * looks at. A reading of the folder can also be handed in through Refresh and taken out once with
 * TakeReading.
 */
#include "platform/forms/files/FolderListModel.h"

#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

namespace nomvex::forms {
namespace {

using test::TempFolder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A row as "level name path", so that a list of rows reads as the list shows them.
std::string Shown(const FolderListModel::Row& row) {
    return std::to_string(row.level) + " " + row.name + " " + row.path;
}

std::vector<std::string> Rows(const FolderListModel& model) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < model.Count(); ++i) {
        rows.push_back(Shown(model.RowAt(i)));
    }
    return rows;
}

// The rows of a path's ancestors and the path itself, from the path written out.
std::vector<std::string> AncestorRows(const std::string& path) {
    // The root is a row of its own, named "/" at level 0, and the loop starts at 1 to pass over
    // its slash. For "/tmp/x" the rows are "0 / /", "1 tmp /tmp" and "2 x /tmp/x".
    std::vector<std::string> rows{"0 / /"};
    int level = 0;
    for (std::size_t start = 1; start < path.size();) {
        // For the last name find gives npos, which min cuts down to the path's length. A doubled
        // slash would give a row with an empty name, so the path must come without one.
        const std::size_t end = std::min(path.find('/', start), path.size());
        rows.push_back(std::to_string(++level) + " " + path.substr(start, end - start) + " " +
                       path.substr(0, end));
        start = end + 1;
    }
    return rows;
}

TEST(FolderListModel, ShowsTheAncestorsThenTheSubfoldersByNameWithCaseIgnored) {
    TempFolder folder;
    for (const char* name : {"beta", "Alpha", "alpha", ".hidden", "\xC3\x89t\xC3\xA9"}) {
        folder.MakeFolder(name);
    }
    // Neither a file nor a link that leads nowhere is a subfolder, and ".hidden" is left out as
    // well. The link to "beta" does count, under its own name and path and not those of its
    // target.
    folder.Write("zeta.txt");
    folder.MakeSymlink("Link", "beta");
    folder.MakeSymlink("dangling", "gone");

    const FolderListModel model(folder.Path());
    auto expected = AncestorRows(folder.Path());
    // Levels count up from 0 with the rows, so the index of the folder's own row is also its
    // level, and its subfolders are one level deeper.
    const auto current = expected.size() - 1;
    const int level = static_cast<int>(current) + 1;
    // Folded "alpha" twice (ties by bytes: "Alpha" < "alpha"), "beta", "link", then "été",
    // whose first folded byte 0xC3 is above every ASCII letter.
    for (const char* name : {"Alpha", "alpha", "beta", "Link", "\xC3\x89t\xC3\xA9"}) {
        expected.push_back(std::to_string(level) + " " + name + " " + folder.PathOf(name));
    }
    EXPECT_THAT(Rows(model), ElementsAreArray(expected));
    EXPECT_EQ(model.CurrentFolderRow(), current);
}

TEST(FolderListModel, TheRootIsOneRowWithItsSubfoldersUnderIt) {
    const FolderListModel model("/");
    ASSERT_GE(model.Count(), 1u);
    EXPECT_EQ(Shown(model.RowAt(0)), "0 / /");
    EXPECT_EQ(model.CurrentFolderRow(), 0u);
    // What the machine's root holds is not known here, so only the form of the rows is checked.
    // The root's path already ends in a slash: a child is "/name", not "//name".
    for (std::size_t i = 1; i < model.Count(); ++i) {
        EXPECT_EQ(model.RowAt(i).level, 1);
        EXPECT_EQ(model.RowAt(i).path, "/" + model.RowAt(i).name);
    }
}

TEST(FolderListModel, OpensFoldersByRelativeAndAbsolutePaths) {
    TempFolder folder;
    folder.MakeFolder("album");
    folder.MakeFolder("album/2024");
    folder.Write("notes.txt");
    FolderListModel model(folder.Path());

    EXPECT_TRUE(model.SetPath("album"));
    EXPECT_EQ(model.Path(), folder.PathOf("album"));
    // Taken from "album": into 2024, up again, into 2024 once more, with the slashes at the end
    // dropped. The "../.." below then climbs from album/2024 back to the folder itself.
    EXPECT_TRUE(model.SetPath("./2024/../2024//"));
    EXPECT_EQ(model.Path(), folder.PathOf("album/2024"));
    EXPECT_TRUE(model.SetPath("../.."));
    EXPECT_EQ(model.Path(), folder.Path());
    EXPECT_TRUE(model.SetPath(folder.PathOf("album")));
    EXPECT_EQ(model.Path(), folder.PathOf("album"));

    // Not a folder to enter: nothing changes, not even the rows, and the refusal says why.
    const auto before = Rows(model);
    // The relative "missing" is looked up in "album", the folder that is open at this point, and
    // fails just as the absolute one does.
    const std::pair<std::string, int> refused[] = {
        {folder.PathOf("notes.txt"), ENOTDIR},
        {folder.PathOf("missing"), ENOENT},
        {"missing", ENOENT},
    };
    for (const auto& [path, why] : refused) {
        EXPECT_FALSE(model.SetPath(path)) << path;
        EXPECT_EQ(model.Refusal(), why) << path;
        EXPECT_EQ(model.Path(), folder.PathOf("album"));
        EXPECT_EQ(Rows(model), before);
    }
    EXPECT_TRUE(model.SetPath("2024"));
    // A path that opens clears the reason left by the last refusal, here ENOENT.
    EXPECT_EQ(model.Refusal(), 0);
}

TEST(FolderListModel, TheRowsAreASnapshotUntilRefreshed) {
    TempFolder folder;
    FolderListModel model(folder.Path());
    const auto before = Rows(model);
    folder.MakeFolder("new");
    EXPECT_EQ(Rows(model), before);
    model.Refresh();
    EXPECT_EQ(model.Count(), before.size() + 1);
    EXPECT_EQ(model.RowAt(model.Count() - 1).path, folder.PathOf("new"));
}

TEST(FolderListModel, ARefreshTakesAReadingOfItsOwnFolderOnlyAndKeepsItForTheFileList) {
    TempFolder folder;
    folder.MakeFolder("a");
    folder.MakeFolder("other");
    folder.MakeFolder("other/x");
    FolderListModel model(folder.Path());
    (void)model.TakeReading();
    folder.MakeFolder("b");
    // The folders are now a, b and other, so "b" is the last row but one.
    model.Refresh(FolderEntries(folder.Path()));
    EXPECT_EQ(model.RowAt(model.Count() - 2).path, folder.PathOf("b"));  // before "other"
    auto reading = model.TakeReading();
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->Path(), folder.Path());
    EXPECT_EQ(reading->Count(), 3u);  // a, b, other
    EXPECT_FALSE(model.TakeReading());

    // Another folder's reading would show its subfolders as this one's: the folder is read.
    folder.MakeFolder("c");
    // "other" holds only "x". Had this reading been used, "x" would be the last row; instead the
    // rows end with "c" and "other".
    model.Refresh(FolderEntries(folder.PathOf("other")));
    EXPECT_EQ(model.RowAt(model.Count() - 1).path, folder.PathOf("other"));
    EXPECT_EQ(model.RowAt(model.Count() - 2).path, folder.PathOf("c"));
    // The assignment inside the check is meant: it stores the new reading and tests that there is
    // one. It is the model's own, not the one handed in.
    ASSERT_TRUE(reading = model.TakeReading());
    EXPECT_EQ(reading->Path(), folder.Path());
}

TEST(FolderListModel, AFolderThatCannotBeReadHasNoSubfolders) {
    TempFolder folder;
    EXPECT_THAT(ListSubfolders(folder.PathOf("missing")), ElementsAre());
}

TEST(ResolvePath, ResolvesDotsAndSeparatorsByName) {
    struct Case {
        const char* from;
        const char* path;
        const char* resolved;
    };
    const Case cases[] = {
        {"/home/ann", "Photos", "/home/ann/Photos"},
        {"/home/ann", "..", "/home"},
        {"/home/ann", "../../..", "/"},  // the root's ".." is the root
        {"/", "..", "/"},
        {"/home/ann", "/etc//ssh/./", "/etc/ssh"},
        {"/home/ann", "/", "/"},
        {"/home/ann", "", "/home/ann"},
        {"/home/ann", "a/../b/./c", "/home/ann/b/c"},
        {"/home/ann", "...", "/home/ann/..."},  // only "." and ".." are special
    };
    // The cases are worked out on the names alone. "a/../b/./c" from /home/ann enters a, leaves
    // it, enters b, stays there and enters c, which gives /home/ann/b/c.
    for (const auto& c : cases) {
        EXPECT_EQ(ResolvePath(c.from, c.path), c.resolved) << c.from << " + " << c.path;
    }
}

}  // namespace
}  // namespace nomvex::forms
