// The harness as a script or a user runs it: what it does, what it says and its exit status.

#include "tests/support/ChildProgram.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

namespace nomvex {
namespace {

using test::ChildProgram;
using test::TempFolder;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// One entry of files.txt as the tests expect it: old name, fixed arrow text, new name, ended by CR
// LF. The comparison is exact, so spacing and line end count too.
std::string Line(const std::string& oldName, const std::string& newName) {
    return oldName + "    <<.. Changed From   To ..>>   " + newName + "\r\n";
}

// Takes the arguments by value, so putting the program's path in front changes only this copy and
// the caller's list can be reused.
ChildProgram::Outcome Harness(std::vector<std::string> args) {
    args.insert(args.begin(), NOMVEX_RENAME_FOLDER);
    return ChildProgram::Run(args);
}

TEST(RenameFolder, ExitsWithZeroOnlyWhenEveryFileWasRenamedAndTheListIsWhole) {
    struct Case {
        const char* title;
        // Runs after a.jpg and b.jpg are written and before the harness starts, so a case can add
        // to that pair or put something in the way.
        void (*make)(const TempFolder& folder, const TempFolder& elsewhere);
        const char* pattern;
        // Counts what the pattern matches, not what gets renamed: files.txt under "*" makes 3,
        // while "?.jpg" leaves out holiday1.jpg and stays at 2.
        int listed;
        int status;
        const char* err;  // the whole of standard error
    };
    const Case cases[] = {
        {"all renamed", [](const TempFolder&, const TempFolder&) {}, "*.jpg", 2, 0, ""},
        // The list keeping its own name is no failure.
        {"the list among the files",
         [](const TempFolder& f, const TempFolder&) { f.Write("files.txt", "old"); }, "*", 3, 0,
         ""},
        {"a hard-linked list",
         [](const TempFolder& f, const TempFolder& elsewhere) {
             // The link makes files.txt and precious.txt one file on disk. Writing the list in
             // place would therefore overwrite the file outside the folder, which the check after
             // the run would show.
             elsewhere.Write("precious.txt", "keep me");
             ASSERT_EQ(
                 ::link(elsewhere.PathOf("precious.txt").c_str(), f.PathOf("files.txt").c_str()),
                 0);
         },
         "*.jpg", 2, 0, ""},
        {"a name taken",
         [](const TempFolder& f, const TempFolder&) { f.Write("holiday1.jpg", "other"); }, "?.jpg",
         2, 1,
         "rename-folder: Renamed 1 of the 2 files listed. 1 kept its old name: b.jpg to "
         "holiday1.jpg: the name is taken.\n"},
        {"no list", [](const TempFolder& f, const TempFolder&) { f.MakeFolder("files.txt"); },
         "*.jpg", 2, 1,
         "rename-folder: Renamed 2 of the 2 files listed. The list of changes, files.txt, could "
         "not be created: files.txt is there and is not a plain file.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // New folders for each case, so the names changed by one run never reach the next.
        TempFolder folder, elsewhere;
        folder.Write("a.jpg", "a");
        folder.Write("b.jpg", "b");
        c.make(folder, elsewhere);
        const auto outcome = Harness({folder.Path(), c.pattern, "holiday"});
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_THAT(outcome.out, StartsWith(std::to_string(c.listed) +
                                            " files listed; changes in " + folder.Path()));
        // Only the hard-link case puts precious.txt there. Its old content must survive, and
        // files.txt must hold the new list, numbered from 0 in the order a.jpg, b.jpg.
        if (elsewhere.Exists("precious.txt")) {
            EXPECT_EQ(elsewhere.Read("precious.txt"), "keep me");
            EXPECT_EQ(folder.Read("files.txt"),
                      Line("a.jpg", "holiday0.jpg") + Line("b.jpg", "holiday1.jpg"));
        }
    }
}

TEST(RenameFolder, AFolderThatIsNoFolderIsRefusedWithoutARun) {
    TempFolder folder;
    folder.Write("a.jpg", "a");
    // One path exists but is a plain file, the other does not exist; both must be refused with
    // status 1 and nothing on standard output.
    for (const std::string& path : {folder.PathOf("a.jpg"), folder.PathOf("missing")}) {
        SCOPED_TRACE(path);
        const auto outcome = Harness({path, "*", "holiday"});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_THAT(outcome.err, StartsWith("rename-folder: cannot use the folder " + path + ": "));
        EXPECT_THAT(outcome.out, IsEmpty());
    }
    // The whole set of names is compared, so a files.txt left behind would fail this as surely as
    // a renamed a.jpg.
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.jpg"}));
}

TEST(RenameFolder, WrongArgumentsGiveTheUsageAndHelpGivesItOnStandardOutput) {
    TempFolder folder;
    folder.Write("a.jpg", "a");
    // None, one, two and four arguments where three are needed, then --help with company, which no
    // longer counts as a call for help. Status 2 keeps these apart from a run that failed, which
    // gives 1.
    const std::vector<std::vector<std::string>> wrong = {
        {}, {folder.Path()}, {folder.Path(), "*"}, {folder.Path(), "*", "x", "y"}, {"--help", "x"}};
    for (const auto& args : wrong) {
        const auto outcome = Harness(args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_THAT(outcome.err, StartsWith("usage: rename-folder FOLDER PATTERN BASENAME\n"));
        EXPECT_THAT(outcome.out, IsEmpty());
    }
    const auto help = Harness({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, StartsWith("usage: rename-folder FOLDER PATTERN BASENAME\n"));
    EXPECT_THAT(help.err, IsEmpty());
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.jpg"}));  // nothing was run
}

}  // namespace
}  // namespace nomvex
