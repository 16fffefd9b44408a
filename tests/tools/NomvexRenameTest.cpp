// The harness as a script or a user runs it: what it does, what it says and its exit status.

#include "tests/support/ChildProgram.h"
#include "tests/support/StateHome.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nomvex {
namespace {

using test::ChildProgram;
using test::TempFolder;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using Contents = std::map<std::string, std::string>;

// Every run of the harness here keeps its journal in a folder of its own.
const test::StateHome kStateHome;

// Builds one entry of the list of changes exactly as the program writes it, with a carriage return
// and line feed at its end. The three spaces before the new name matter: the test of simultaneous
// runs finds the new name by searching backwards for them.
std::string Line(const std::string& oldName, const std::string& newName) {
    return oldName + "    <<.. Changed From   To ..>>   " + newName + "\r\n";
}

// Puts the program's path before the arguments, runs it to its end and returns its exit status and
// both output streams. An environment entry is NAME=value to set a variable, or the bare NAME to
// remove it for the child. Tests that need a child while it is still running start a ChildProgram
// themselves.
ChildProgram::Outcome Harness(std::vector<std::string> args,
                              const std::vector<std::string>& environment = {}) {
    args.insert(args.begin(), NOMVEX_RENAME_FOLDER);
    return ChildProgram::Run(args, environment);
}

TEST(NomvexRename, ExitsWithZeroOnlyWhenEveryFileWasRenamedAndTheListIsWhole) {
    struct Case {
        const char* title;
        // Prepares what is special about the case, after a.jpg and b.jpg were written. It is a
        // plain function pointer, so the lambdas cannot capture anything and get both folders as
        // parameters.
        void (*make)(const TempFolder& folder, const TempFolder& elsewhere);
        const char* pattern;
        // The number of files the pattern matches, whether or not they can be renamed. The pattern
        // "*" also matches files.txt, which makes three, while "?.jpg" leaves out holiday1.jpg,
        // which therefore stays in the way of b.jpg.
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
             // The list in the folder is a second name for a file elsewhere. Writing through it
             // would overwrite the other file, so the program has to put a new file in its place.
             elsewhere.Write("precious.txt", "keep me");
             ASSERT_EQ(
                 ::link(elsewhere.PathOf("precious.txt").c_str(), f.PathOf("files.txt").c_str()),
                 0);
         },
         "*.jpg", 2, 0, ""},
        {"a name taken",
         [](const TempFolder& f, const TempFolder&) { f.Write("holiday1.jpg", "other"); }, "?.jpg",
         2, 1,
         "nomvex-rename: Renamed 1 of the 2 files listed. 1 kept its old name: b.jpg to "
         "holiday1.jpg: the name is taken.\n"},
        {"no list", [](const TempFolder& f, const TempFolder&) { f.MakeFolder("files.txt"); },
         "*.jpg", 2, 1,
         "nomvex-rename: Renamed 2 of the 2 files listed. The list of changes, files.txt, could "
         "not be created: files.txt is there and is not a plain file.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TempFolder folder, elsewhere;
        folder.Write("a.jpg", "a");
        folder.Write("b.jpg", "b");
        c.make(folder, elsewhere);
        const auto outcome = Harness({folder.Path(), c.pattern, "holiday"});
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.err, c.err);
        // Standard output carries the summary for failed cases too; only the status and standard
        // error tell them apart.
        EXPECT_THAT(outcome.out, StartsWith(std::to_string(c.listed) +
                                            " files listed; changes in " + folder.Path()));
        // Only the hard link case creates precious.txt. Its content must be untouched while
        // files.txt in the folder holds the new list, which shows that the two names no longer
        // share one file.
        if (elsewhere.Exists("precious.txt")) {
            EXPECT_EQ(elsewhere.Read("precious.txt"), "keep me");
            EXPECT_EQ(folder.Read("files.txt"),
                      Line("a.jpg", "holiday0.jpg") + Line("b.jpg", "holiday1.jpg"));
        }
    }
}

TEST(NomvexRename, AFolderThatIsNoFolderIsRefusedWithoutARun) {
    TempFolder folder;
    folder.Write("a.jpg", "a");
    // One path exists but is a plain file, the other does not exist. Only the start of the message
    // is compared, because the reason after it differs between the two.
    for (const std::string& path : {folder.PathOf("a.jpg"), folder.PathOf("missing")}) {
        SCOPED_TRACE(path);
        const auto outcome = Harness({path, "*", "holiday"});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_THAT(outcome.err, StartsWith("nomvex-rename: cannot use the folder " + path + ": "));
        EXPECT_THAT(outcome.out, IsEmpty());
    }
    // No files.txt either: the refusal comes before the list of changes is created.
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.jpg"}));
}

TEST(NomvexRename, WrongArgumentsGiveTheUsageAndHelpAndVersionGoToStandardOutput) {
    TempFolder folder;
    folder.Write("a.jpg", "a");
    const std::string f = folder.Path();
    // Too few or too many words, options that do not go together, options that need --undo but
    // come without it, and an option that is not known. Each gives status 2, which keeps a wrong
    // call apart from a run that failed with status 1.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {f},
        {f, "*"},
        {f, "*", "x", "y"},
        {"--help", "x"},
        {"--version", f},
        {"--dry-run", f, "*"},
        {"--undo"},
        {"--undo", f, "*"},
        {"--undo", "--dry-run", f},
        {"--undo", "--no-journal", f},
        {"--skip-pending", f, "*", "x"},
        {"--undo", "--unsafe-share", f},
        {"--all", f, "*", "x"},
    };
    // Only the first line of the usage is held here; the text may go on after it, and the help
    // must mention the remaining options.
    const std::string usage =
        "usage: nomvex-rename [--no-journal] [--unsafe-share] FOLDER PATTERN BASENAME\n";
    for (const auto& args : wrong) {
        const auto outcome = Harness(args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_THAT(outcome.err, StartsWith(usage));
        EXPECT_THAT(outcome.out, IsEmpty());
    }
    const auto help = Harness({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, StartsWith(usage));
    for (const char* option :
         {"--dry-run", "--undo", "--skip-pending", "--no-journal", "--unsafe-share"}) {
        EXPECT_THAT(help.out, HasSubstr(option));
    }
    EXPECT_THAT(help.err, IsEmpty());
    const auto version = Harness({"--version"});
    EXPECT_EQ(version.status, 0);
    // NOMVEX_VERSION has to be a string literal, since it is joined to its neighbours when the
    // test is compiled.
    EXPECT_EQ(version.out, "nomvex-rename (Nomvex Pro) " NOMVEX_VERSION "\n");
    EXPECT_THAT(version.err, IsEmpty());
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.jpg"}));  // nothing was run
}

TEST(NomvexRename, ADryRunPrintsTheListARunWouldWriteAndChangesNothing) {
    struct Case {
        const char* title;
        Contents files;
        const char* pattern;
        std::string base;
        std::string err;  // empty: every rename looks possible
    };
    // In the last case the new name is 252 letters plus "0.jpg", 257 bytes in all, which is more
    // than the 255 a Linux file name can usually have.
    const Case cases[] = {
        {"all possible", {{"b.jpg", "b"}, {"a.jpg", "a"}}, "*.jpg", "holiday", ""},
        // x1.jpg becomes x0.jpg first, so that y.jpg can become x1.jpg.
        {"a name an earlier rename frees", {{"x1.jpg", "1"}, {"y.jpg", "y"}}, "*.jpg", "x", ""},
        {"the list among the files", {{"a.txt", "a"}, {"files.txt", "old"}}, "*.txt", "n", ""},
        {"a name taken",
         {{"a.jpg", "a"}, {"b.jpg", "b"}, {"holiday1.jpg", "other"}},
         "?.jpg",
         "holiday",
         "nomvex-rename: A run would rename 1 of the 2 files listed. 1 would keep its old name: "
         "b.jpg to holiday1.jpg: the name is taken.\n"},
        // The later entry still holds the name when the earlier one's turn comes.
        {"a later entry's name",
         {{"a.jpg", "a"}, {"holiday0.jpg", "h"}},
         "*.jpg",
         "holiday",
         "nomvex-rename: A run would rename 1 of the 2 files listed. 1 would keep its old name: "
         "a.jpg to holiday0.jpg: the name is taken.\n"},
        {"a name too long",
         {{"a.jpg", "a"}},
         "*.jpg",
         std::string(252, 'n'),
         "nomvex-rename: A run would rename 0 of the 1 file listed. 1 would keep its old name: "
         "a.jpg to " +
             std::string(252, 'n') + "0.jpg: too long for this file system.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TempFolder folder, state;
        for (const auto& [name, content] : c.files) {
            folder.Write(name, content);
        }
        const Contents before = folder.Contents();
        // The journal is pointed at an empty folder of this case's own, so that a journal written
        // by the dry run would show up in it.
        const auto dry = Harness({"--dry-run", folder.Path(), c.pattern, c.base},
                                 {"XDG_STATE_HOME=" + state.Path()});
        // A dry run that foresees a name being kept exits with 1 although it did nothing wrong
        // itself, so a script can ask beforehand whether the run would go through.
        EXPECT_EQ(dry.status, c.err.empty() ? 0 : 1);
        EXPECT_EQ(dry.err, c.err);
        EXPECT_EQ(folder.Contents(), before);
        EXPECT_TRUE(state.Names().empty());  // no journal either
        // Exactly the list that the run then writes, and whether it goes through.
        const auto run = Harness({folder.Path(), c.pattern, c.base});
        // Holds byte for byte, line ends included. The real run starts from the same files because
        // the dry run left them alone, and so the forecast and the result can be compared
        // directly.
        EXPECT_EQ(dry.out, folder.Read("files.txt"));
        EXPECT_EQ(run.status, dry.status);
    }
    TempFolder folder;
    folder.Write("a.jpg", "a");
    // A folder named files.txt blocks only the list. The rename itself still counts as possible, 1
    // of 1, yet the status is 1 because the list would not be whole.
    folder.MakeFolder("files.txt");
    const auto dry = Harness({"--dry-run", folder.Path(), "*.jpg", "holiday"});
    EXPECT_EQ(dry.status, 1);
    EXPECT_EQ(dry.err,
              "nomvex-rename: A run would rename 1 of the 1 file listed. The list of changes, "
              "files.txt, cannot be created: files.txt is there and is not a plain file.\n");
}

TEST(NomvexRename, EachUndoGivesTheFilesOfOneRunTheirOldNamesGoingBackARunEachTime) {
    TempFolder folder;
    folder.Write("a.jpg", "a");
    folder.Write("b.jpg", "b");
    const std::string f = folder.Path();
    // Having nothing to undo is no failure: the status is 0 and the message goes to standard
    // output.
    auto outcome = Harness({"--undo", f});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "There is no rename to undo in " + f + ".\n");
    EXPECT_THAT(outcome.err, IsEmpty());

    ASSERT_EQ(Harness({f, "*.jpg", "holiday"}).status, 0);
    // The second run works on the names the first one gave, so a.jpg is now trip0.jpg by way of
    // holiday0.jpg. The first undo leads back to the holiday names and the second to the original
    // ones.
    ASSERT_EQ(Harness({f, "*.jpg", "trip"}).status, 0);
    outcome = Harness({"--undo", f});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "2 files have their old names again; changes in " + f + "/files.txt\n");
    EXPECT_THAT(outcome.err, IsEmpty());
    EXPECT_TRUE(folder.Exists("holiday0.jpg") && folder.Exists("holiday1.jpg"));
    // An undo is not itself a run that can be undone. Otherwise this one would bring the trip
    // names back.
    outcome = Harness({"--undo", f});
    EXPECT_EQ(outcome.status, 0);
    // The undo works from the last rename to the first, so holiday1.jpg comes before holiday0.jpg
    // in the list. The list holds this undo alone; what earlier runs wrote is replaced, not added
    // to.
    EXPECT_EQ(
        folder.Contents(),
        (Contents{{"a.jpg", "a"},
                  {"b.jpg", "b"},
                  {"files.txt", Line("holiday1.jpg", "b.jpg") + Line("holiday0.jpg", "a.jpg")}}));
    outcome = Harness({"--undo", f});
    EXPECT_EQ(outcome.status, 0);
    // This differs from the message for a folder that never had a run, because the journal still
    // knows the runs that were undone.
    EXPECT_EQ(outcome.out, "There is nothing left to undo in " + f +
                               ": every run kept for it was undone as far as it goes.\n");

    // Not every file back: exit 1, saying which and why.
    ASSERT_EQ(Harness({f, "*.jpg", "holiday"}).status, 0);
    // holiday1.jpg was b.jpg. With it gone one of the two renames can still be undone, and the
    // undo does that one and reports the other.
    ASSERT_EQ(::unlink(folder.PathOf("holiday1.jpg").c_str()), 0);
    outcome = Harness({"--undo", f});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.out, IsEmpty());
    EXPECT_EQ(outcome.err,
              "nomvex-rename: Undid 1 of the 2 renames of the last run. 1 file kept its new name: "
              "holiday1.jpg to b.jpg: the file is no longer there.\n");
}

TEST(NomvexRename, SkipPendingLeavesTheLastRunsPendingFilesAndUndoesTheRunBefore) {
    TempFolder folder;
    folder.Write("a.jpg", "a");
    const std::string f = folder.Path();
    ASSERT_EQ(Harness({f, "*.jpg", "holiday"}).status, 0);
    ASSERT_EQ(Harness({f, "*.jpg", "trip"}).status, 0);
    folder.Write("holiday0.jpg", "another program's");  // trip0.jpg's old name
    // The run to trip is the last, and its only file cannot go back while a foreign file holds
    // holiday0.jpg. Such a file is pending, not given up, and it keeps a plain undo from reaching
    // the older run.
    const std::string blocked =
        "nomvex-rename: Undid 0 of the 1 rename of the last run. 1 file could not go back for "
        "now: trip0.jpg to holiday0.jpg: its old name is taken; a later undo tries it again. The "
        "runs before wait until then, or until an undo skips pending files.\n";
    auto outcome = Harness({"--undo", f});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, blocked);

    // Passing over the trip run leads to the holiday run, whose rename would be undone by moving
    // holiday0.jpg to a.jpg. The file of that name is now the foreign one, so it must be
    // recognised as a different file and left where it is.
    outcome = Harness({"--undo", "--skip-pending", f});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "nomvex-rename: Undid 0 of the 1 rename of the 2nd last run, passing over 1 later "
              "run with pending files. 1 file kept its new name: holiday0.jpg to a.jpg: another "
              "file has that name now.\n");
    // Once its old name is free, the pending file goes back.
    ASSERT_EQ(::unlink(folder.PathOf("holiday0.jpg").c_str()), 0);
    // A plain undo turns to the passed-over run again, so skipping it did not discard its pending
    // file.
    outcome = Harness({"--undo", f});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "1 file has its old name again; changes in " + f + "/files.txt\n");
    // The content proves that the user's own file came back under this name and not the other
    // program's.
    EXPECT_EQ(folder.Read("holiday0.jpg"), "a");
}

TEST(NomvexRename, WithoutAJournalThereIsNothingToUndo) {
    TempFolder folder, state;
    folder.Write("a.jpg", "a");
    // The run and the undo share this state folder. The undo therefore looks where a journal would
    // have been, and finds none because none was written.
    const std::vector<std::string> env = {"XDG_STATE_HOME=" + state.Path()};
    EXPECT_EQ(Harness({"--no-journal", folder.Path(), "*.jpg", "holiday"}, env).status, 0);
    EXPECT_TRUE(state.Names().empty());
    const auto undo = Harness({"--undo", folder.Path()}, env);
    EXPECT_EQ(undo.status, 0);
    EXPECT_EQ(undo.out, "There is no rename to undo in " + folder.Path() + ".\n");
    EXPECT_TRUE(folder.Exists("holiday0.jpg"));
}

TEST(NomvexRename, TheJournalFollowsXdgStateHomeOrTheHomeFolder) {
    struct Case {
        const char* title;
        std::string stateHome;  // "-": unset
        bool home;              // HOME names a folder; otherwise it is unset
        const char* place;      // where the journal lands, under that folder; none: nowhere
    };
    // STATE and HOME stand for the temporary folders made for each case. An empty or relative
    // XDG_STATE_HOME counts as unset, so the journal goes under HOME in those cases.
    const Case cases[] = {
        {"set", "STATE", true, "STATE/nomvex/journal"},
        {"unset", "-", true, "HOME/.local/state/nomvex/journal"},
        {"empty", "", true, "HOME/.local/state/nomvex/journal"},
        {"relative", "nomvex-relative-state", true, "HOME/.local/state/nomvex/journal"},
        {"unset, and no HOME", "-", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TempFolder folder, home, state;
        folder.Write("a.jpg", "a");
        std::vector<std::string> env;
        // Without an equals sign the entry removes the variable, which is a different case from
        // setting it to empty text.
        env.push_back(c.stateHome == "-"       ? "XDG_STATE_HOME"
                      : c.stateHome == "STATE" ? "XDG_STATE_HOME=" + state.Path()
                                               : "XDG_STATE_HOME=" + c.stateHome);
        env.push_back(c.home ? "HOME=" + home.Path() : "HOME");
        const auto run = Harness({folder.Path(), "*.jpg", "holiday"}, env);
        EXPECT_TRUE(folder.Exists("holiday0.jpg"));
        struct stat st;
        EXPECT_NE(::stat("nomvex-relative-state", &st), 0);  // nothing where the program runs
        // Without a place for the journal the files are renamed all the same, but the status is 1
        // and the message says that the run cannot be undone.
        if (c.place == nullptr) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err,
                      "nomvex-rename: Renamed 1 of the 1 file listed. The journal for undo could "
                      "not be written: neither XDG_STATE_HOME nor HOME names a folder for it; this "
                      "run cannot be undone.\n");
            EXPECT_TRUE(home.Names().empty());
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.err;
        std::string place = c.place;
        // Swaps the placeholder before the first slash for the real folder:
        // "HOME/.local/state/nomvex/journal" becomes the path of home followed by
        // "/.local/state/nomvex/journal". The first letter tells the two placeholders apart.
        place.replace(0, place.find('/'), place[0] == 'S' ? state.Path() : home.Path());
        EXPECT_EQ(::stat(place.c_str(), &st), 0) << place;
        // The undo gets the same environment as the run; with another one it would look for the
        // journal elsewhere.
        const auto undo = Harness({"--undo", folder.Path()}, env);
        EXPECT_EQ(undo.status, 0) << undo.err;
        EXPECT_EQ(folder.Read("a.jpg"), "a");
    }
}

// Three runs and two undos started together on one folder, round after round. Each takes the
// folder's lock before it lists the folder, so each works on the whole folder as the one
// before it left it: every run renames all the files (each base name is new to the folder),
// every undo gives back all of the run it undoes, and nothing is ever left half done.
TEST(NomvexRename, RunsAndUndosAtOnceEachWorkOnTheWholeFolderUnderItsLock) {
    constexpr int kFiles = 20000;
    constexpr int kRounds = 4;
    struct statfs fs;
    // An optional, because the folder is built in one of two ways below and must outlive the
    // branch that builds it.
    std::optional<TempFolder> made;
    // The path alone is not enough: it must be on tmpfs and writable by this user before it is
    // used.
    if (::statfs("/dev/shm", &fs) == 0 && fs.f_type == TMPFS_MAGIC &&
        ::access("/dev/shm", W_OK) == 0) {
        made.emplace("/dev/shm");
    } else {
        made.emplace();  // not on tmpfs, but the rule is the same
    }
    const TempFolder& folder = *made;
    std::multiset<std::string> contents;
    for (int i = 0; i < kFiles; ++i) {
        // Each file holds its own number, so it can be recognised whatever its name has become.
        folder.Write("IMG_" + std::to_string(i) + ".jpg", std::to_string(i));
        contents.insert(std::to_string(i));
    }
    const std::string listed = std::to_string(kFiles) + " files listed; changes in ";
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        struct Started {
            std::string base;  // empty for an undo
            std::unique_ptr<ChildProgram> child;
        };
        std::vector<Started> started;
        for (int j = 0; j < 5; ++j) {
            // run, undo, run, undo, run; letters only, so that a name's base is what comes
            // before its digits
            const std::string base =
                j % 2 == 0 ? std::string{char('a' + round), char('a' + j)} : std::string();
            std::vector<std::string> args = {NOMVEX_RENAME_FOLDER};
            if (base.empty()) {
                args.insert(args.end(), {"--undo", folder.Path()});
            } else {
                args.insert(args.end(), {folder.Path(), "*.jpg", base});
            }
            started.push_back({base, std::make_unique<ChildProgram>(args)});
        }
        // All five are already running when the first is waited for. The order here is that of
        // their start, which need not be the order in which they got the lock.
        for (auto& [base, child] : started) {
            const auto outcome = child->Wait();
            SCOPED_TRACE(base.empty() ? "an undo" : "the run to " + base);
            // Nothing left out in silence, nor reported: each found the whole folder.
            EXPECT_EQ(outcome.status, 0) << outcome.err.substr(0, 400);
            EXPECT_THAT(outcome.err, IsEmpty());
            // The output of an undo is not checked, since it depends on who got the lock first. An
            // undo that comes before any run finds nothing to undo and still exits with 0.
            if (!base.empty()) {
                EXPECT_THAT(outcome.out, StartsWith(listed));
            }
        }
        // Every file is there once, under a name of one and the same run.
        const Contents now = folder.Contents();
        std::multiset<std::string> found;
        std::set<std::string> bases;
        for (const auto& [name, content] : now) {
            if (name == "files.txt") {
                continue;
            }
            found.insert(content);
            // Cuts the name before its first digit: "IMG_12.jpg" gives "IMG_" and "ac12.jpg" gives
            // "ac". More than one base left in the folder would mean that two runs had mixed their
            // work.
            bases.insert(name.substr(0, name.find_first_of("0123456789")));
        }
        EXPECT_EQ(found, contents);
        EXPECT_EQ(bases.size(), 1u) << *bases.begin() << " and " << *bases.rbegin();
        // The last change list written tells the folder's last change: every name it gives
        // is there.
        const std::string& list = now.at("files.txt");
        std::size_t lines = 0;
        for (std::size_t at = 0; at < list.size(); ++lines) {
            // Walks the list entry by entry. The new name lies between the last three spaces
            // before the line end and the line end itself, and the next entry starts two
            // characters after that, past the carriage return and line feed.
            const std::size_t end = list.find("\r\n", at);
            ASSERT_NE(end, std::string::npos);
            const std::size_t to = list.rfind("   ", end) + 3;
            EXPECT_EQ(now.count(list.substr(to, end - to)), 1u) << list.substr(at, end - at);
            at = end + 2;
        }
        // The last change covered the whole folder and not just a part of it.
        EXPECT_EQ(lines, static_cast<std::size_t>(kFiles));
        // The next round starts from the folder as this one left it, so after a failure its
        // results would say nothing new.
        if (HasFailure()) {
            break;
        }
    }
}

TEST(NomvexRename, SigtermPartWayStopsAfterTheFileUnderWayAndAnUndoGivesEveryFileBack) {
    TempFolder folder("/dev/shm");
    constexpr int kFiles = 50000;
    // The zero padding makes the order of the names the order of the numbers, so file i is the one
    // that becomes holiday followed by i. Five digits are enough for 50000 files, and a name such
    // as f00042.jpg takes 11 bytes with its end.
    const auto oldName = [](int i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%05d.jpg", i);
        return std::string(name);
    };
    Contents before;
    for (int i = 0; i < kFiles; ++i) {
        // The content is the old name, so a file can be traced after it is renamed.
        folder.Write(oldName(i), oldName(i));
        before[oldName(i)] = oldName(i);
    }
    // Started directly and not through Harness, which would only return once the run had ended;
    // the signal needs a child that is still at work.
    ChildProgram run({NOMVEX_RENAME_FOLDER, folder.Path(), "*.jpg", "holiday"});
    // Once the first renames are there.
    const std::string first = folder.PathOf("holiday0.jpg");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    struct stat st;
    // Polls for the first new name, so that the signal does not arrive before any file was
    // renamed. The deadline keeps the test from hanging if that name never appears.
    while (::stat(first.c_str(), &st) != 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(::kill(run.Pid(), SIGTERM), 0);
    const ChildProgram::Outcome stopped = run.Wait();

    EXPECT_EQ(stopped.status, 1);
    int renamed = -1, listed = -1, notTried = -1;
    // Three numbers read means the text up to the last number matched. What follows that number is
    // not covered by the count, so the whole message is rebuilt and compared further down.
    ASSERT_EQ(std::sscanf(stopped.err.c_str(),
                          "nomvex-rename: The run was stopped: renamed %d of the %d files listed; "
                          "%d were not tried.",
                          &renamed, &listed, &notTried),
              3)
        << stopped.err;
    EXPECT_EQ(listed, kFiles);
    EXPECT_GT(renamed, 0);
    EXPECT_LT(renamed, kFiles);
    // No file is unaccounted for: each one listed was either renamed or not tried, and none counts
    // as failed.
    EXPECT_EQ(notTried, kFiles - renamed);
    EXPECT_EQ(stopped.err, "nomvex-rename: The run was stopped: renamed " +
                               std::to_string(renamed) + " of the 50000 files listed; " +
                               std::to_string(notTried) + " were not tried.\n");
    // Every file under its old name or its new one, and the list naming exactly the renamed.
    Contents expected;
    std::string lines;
    // The run goes through the files in order, so the count alone says which were done. With
    // renamed at 3, files 0 to 2 have their new names and are in the list, and f00003.jpg onwards
    // keep their old ones.
    for (int i = 0; i < kFiles; ++i) {
        const std::string newName = "holiday" + std::to_string(i) + ".jpg";
        expected[i < renamed ? newName : oldName(i)] = oldName(i);
        if (i < renamed) {
            lines += Line(oldName(i), newName);
        }
    }
    expected["files.txt"] = lines;
    EXPECT_EQ(folder.Contents(), expected);

    // A stopped run can be undone like a finished one, so the journal must hold the renames that
    // were made before the signal.
    const ChildProgram::Outcome undo = Harness({"--undo", folder.Path()});
    EXPECT_EQ(undo.status, 0) << undo.err;
    Contents after = folder.Contents();
    // The undo leaves its own list of changes behind, which was not there at the start.
    after.erase("files.txt");
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace nomvex
