// Undoing a folder's runs on real folders: a tmpfs of the test's own where the machine
// lets it mount one, and the temporary folder's file system; each with file handles as the
// file system gives them and with device, inode number, size and time where it gives none.

#include "rename/RenameEngine.h"

#include "ScriptedFileCalls.h"
#include "platform/forms/NoProgramStarter.h"
#include "platform/forms/files/DirectoryReader.h"
#include "rename/HeadlessRenameWindow.h"
#include "rename/JournalStore.h"
#include "rename/NoReplaceRename.h"
#include "rename/RunJournal.h"
#include "rename/RunRecords.h"
#include "tests/support/MountedFileSystem.h"
#include "tests/support/StateHome.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nomvex::rename {
namespace {

using nomvex::test::TempFolder;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Contents = std::map<std::string, std::string>;
using LastRun = JournalStore::LastRun;

std::string Line(const std::string& from, const std::string& to) {
    return from + "    <<.. Changed From   To ..>>   " + to + "\r\n";
}

void Move(const TempFolder& f, const std::string& from, const std::string& to) {
    ASSERT_EQ(::rename(f.PathOf(from).c_str(), f.PathOf(to).c_str()), 0) << from;
}

void Remove(const TempFolder& f, const std::string& name) {
    ASSERT_EQ(::unlink(f.PathOf(name).c_str()), 0) << name;
}

// Everything in the folder but the change list.
Contents Files(const TempFolder& f) {
    Contents contents = f.Contents();
    contents.erase("files.txt");
    return contents;
}

enum class Place { Tmpfs, TempFolder };
enum class Way { Handles, Stat };

struct Setting {
    Place place;
    Way way;
};

std::string Title(const Setting& s) {
    return std::string(s.place == Place::Tmpfs ? "OnTmpfs" : "InTheTempFolder") +
           (s.way == Way::Handles ? "WithHandles" : "WithoutHandles");
}

void PrintTo(const Setting& s, std::ostream* os) {
    *os << Title(s);
}

std::string Name(const ::testing::TestParamInfo<Setting>& info) {
    return Title(info.param);
}

// A run in a process of its own, killed just before its rename number `cut` (from 0).
void RunKilledAt(const TempFolder& folder, JournalStore& journal, test::ScriptedFileCalls& calls,
                 std::size_t cut) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        calls.beforeNoReplace = [&](std::size_t made) {
            if (made == cut) {
                ::_exit(0);
            }
        };
        HeadlessRenameWindow window(folder.Path(), "*.jpg", "holiday");
        forms::NoProgramStarter noEditor;
        RenameEngine(window, noEditor, calls, &journal).RenameAllFiles();
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The folder, the journal and the two runs of one test: the rename and the undo, each from a
// window of its own, as a user who starts the program again would.
class UndoOn : public ::testing::TestWithParam<Setting> {
protected:
    void SetUp() override {
        if (GetParam().place == Place::Tmpfs) {
            m_mount.emplace(nomvex::test::MountedFileSystem::Tmpfs(4096));
            if (!m_mount->Missing().empty()) {
                GTEST_SKIP() << m_mount->Missing();
            }
        }
        folder = NewFolder();
        if (GetParam().way == Way::Stat) {
            calls.handleFails = EOPNOTSUPP;
        }
    }
    void TearDown() override { folder.reset(); }

    std::unique_ptr<TempFolder> NewFolder() const {
        return m_mount ? std::make_unique<TempFolder>(m_mount->Path())
                       : std::make_unique<TempFolder>();
    }

    std::string Run(const std::string& pattern, const std::string& base) {
        HeadlessRenameWindow window(folder->Path(), pattern, base);
        RenameEngine(window, noEditor, calls, &journal).RenameAllFiles();
        return window.LastMessage();
    }
    // The message the undo showed; the window's state after it in `window`.
    std::string Undo() {
        window.emplace(folder->Path(), "*.jpg", "");
        report.emplace(RenameEngine(*window, noEditor, calls, &journal).UndoLastRename());
        return window->LastMessage();
    }

    std::optional<nomvex::test::MountedFileSystem> m_mount;
    std::unique_ptr<TempFolder> folder;
    nomvex::test::StateHome home;
    JournalStore journal{home.Path()};
    test::ScriptedFileCalls calls;
    forms::NoProgramStarter noEditor;
    std::optional<HeadlessRenameWindow> window;
    std::optional<UndoReport> report;
};

struct UndoCase {
    const char* title;
    Contents files;
    const char* base;
    void (*meanwhile)(const TempFolder& f);
    Contents after;
    // new name, old name, in the order of the undo; none: the run's own list stays
    std::vector<std::pair<std::string, std::string>> undone;
    std::string message;
    // Some file could not go back for now, and the run waits for it.
    bool pending = false;
};

const Contents kThree = {{"a.jpg", "a"}, {"b.jpg", "b"}, {"c.jpg", "c"}};
void Nothing(const TempFolder&) {}

const UndoCase kCases[] = {
    {"a run undone",
     kThree,
     "holiday",
     Nothing,
     kThree,
     {{"holiday2.jpg", "c.jpg"}, {"holiday1.jpg", "b.jpg"}, {"holiday0.jpg", "a.jpg"}},
     ""},
    {"a renamed file deleted since",
     kThree,
     "holiday",
     [](const TempFolder& f) { Remove(f, "holiday1.jpg"); },
     {{"a.jpg", "a"}, {"c.jpg", "c"}},
     {{"holiday2.jpg", "c.jpg"}, {"holiday0.jpg", "a.jpg"}},
     "Undid 2 of the 3 renames of the last run. 1 file kept its new name: holiday1.jpg to b.jpg: "
     "the file is no longer there."},
    {"deleted and replaced by a new file of that name",
     kThree,
     "holiday",
     [](const TempFolder& f) {
         Remove(f, "holiday1.jpg");
         f.Write("holiday1.jpg", "new");
     },
     {{"a.jpg", "a"}, {"holiday1.jpg", "new"}, {"c.jpg", "c"}},
     {{"holiday2.jpg", "c.jpg"}, {"holiday0.jpg", "a.jpg"}},
     "Undid 2 of the 3 renames of the last run. 1 file kept its new name: holiday1.jpg to b.jpg: "
     "another file has that name now."},
    {"renamed again",
     kThree,
     "holiday",
     [](const TempFolder& f) { Move(f, "holiday1.jpg", "kept.jpg"); },
     {{"a.jpg", "a"}, {"kept.jpg", "b"}, {"c.jpg", "c"}},
     {{"holiday2.jpg", "c.jpg"}, {"holiday0.jpg", "a.jpg"}},
     "Undid 2 of the 3 renames of the last run. 1 file kept its new name: holiday1.jpg to b.jpg: "
     "the file is no longer there."},
    // What an undo by names alone gets wrong: b's file now holds a's new name.
    {"another renamed file moved into a new name",
     kThree,
     "holiday",
     [](const TempFolder& f) {
         Move(f, "holiday0.jpg", "x.jpg");
         Move(f, "holiday1.jpg", "holiday0.jpg");
     },
     {{"x.jpg", "a"}, {"holiday0.jpg", "b"}, {"c.jpg", "c"}},
     {{"holiday2.jpg", "c.jpg"}},
     "Undid 1 of the 3 renames of the last run. 2 files kept their new names: holiday1.jpg to "
     "b.jpg: the file is no longer there; holiday0.jpg to a.jpg: another file has that name "
     "now."},
    {"an old name taken meanwhile",
     kThree,
     "holiday",
     [](const TempFolder& f) { f.Write("a.jpg", "other"); },
     {{"a.jpg", "other"}, {"holiday0.jpg", "a"}, {"b.jpg", "b"}, {"c.jpg", "c"}},
     {{"holiday2.jpg", "c.jpg"}, {"holiday1.jpg", "b.jpg"}},
     "Undid 2 of the 3 renames of the last run. 1 file could not go back for now: holiday0.jpg "
     "to a.jpg: its old name is taken; a later undo tries it again.",
     true},
    // x1.jpg became x0.jpg, and y.jpg took x1.jpg: only the last first frees x1.jpg again.
    {"a name that a later rename took back",
     {{"x1.jpg", "1"}, {"y.jpg", "y"}},
     "x",
     Nothing,
     {{"x1.jpg", "1"}, {"y.jpg", "y"}},
     {{"x1.jpg", "y.jpg"}, {"x0.jpg", "x1.jpg"}},
     ""},
    {"nothing left to undo",
     kThree,
     "holiday",
     [](const TempFolder& f) {
         for (const char* name : {"holiday0.jpg", "holiday1.jpg", "holiday2.jpg"}) {
             Remove(f, name);
         }
     },
     {},
     {},
     "Undid 0 of the 3 renames of the last run. 3 files kept their new names: holiday2.jpg to "
     "c.jpg: the file is no longer there; holiday1.jpg to b.jpg: the file is no longer there; "
     "holiday0.jpg to a.jpg: the file is no longer there."},
    // Names are bytes: one that is no UTF-8, one with a newline.
    {"names of any bytes",
     {{"caf\xE9.jpg", "1"}, {"two\nlines.jpg", "2"}},
     "holiday",
     Nothing,
     {{"caf\xE9.jpg", "1"}, {"two\nlines.jpg", "2"}},
     {{"holiday1.jpg", "two\nlines.jpg"}, {"holiday0.jpg", "caf\xE9.jpg"}},
     ""},
};

TEST_P(UndoOn, EachFileGoesBackOnlyWhileItsNewNameHoldsTheSameFile) {
    for (const UndoCase& c : kCases) {
        SCOPED_TRACE(c.title);
        for (const auto& [name, content] : c.files) {
            folder->Write(name, content);
        }
        ASSERT_EQ(Run("*.jpg", c.base), "");
        const std::string runList = folder->Read("files.txt");
        c.meanwhile(*folder);

        EXPECT_EQ(Undo(), c.message);
        EXPECT_EQ(Files(*folder), c.after);
        std::string list;
        for (const auto& [from, to] : c.undone) {
            list += Line(from, to);
        }
        EXPECT_EQ(folder->Read("files.txt"), c.undone.empty() ? runList : list);
        EXPECT_EQ(journal.StateOf(folder->Path()),
                  c.pending ? LastRun::Pending : LastRun::NothingLeft);
        EXPECT_THAT(folder->Names(), ::testing::Not(::testing::Contains(HasSubstr(".nomvex-"))));
        folder = NewFolder();
    }
}

TEST_P(UndoOn, AfterAnUndoTheWindowIsAsAfterARunAndASecondUndoDoesNothing) {
    for (const auto& [name, content] : kThree) {
        folder->Write(name, content);
    }
    int changes = 0;
    {
        HeadlessRenameWindow window(folder->Path(), "*.jpg", "holiday");
        RenameEngine engine(window, noEditor, calls, &journal);
        engine.SetUndoChangedHandler([&] { ++changes; });
        EXPECT_FALSE(engine.HasRunToUndo());
        engine.RenameAllFiles();
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(engine.HasRunToUndo());
        window.SetOpenButtonEnabled(false);
        window.SetPrompt("");

        const UndoReport undone = engine.UndoLastRename();
        EXPECT_EQ(changes, 2);
        EXPECT_FALSE(undone.Failed());
        EXPECT_EQ(undone.UndoneCount(), 3u);
        EXPECT_FALSE(engine.HasRunToUndo());
        EXPECT_EQ(window.Prompt(), RenameEngine::kPrompt);
        EXPECT_TRUE(window.OpenButtonEnabled());
        EXPECT_TRUE(window.ListsEnabled());
        EXPECT_THAT(window.Files().Entries(), ::testing::ElementsAre("a.jpg", "b.jpg", "c.jpg"));
        EXPECT_THAT(window.LastMessage(), IsEmpty());
    }
    // Twice, with no earlier run: nothing happens, and it says so.
    EXPECT_EQ(Undo(), "There is nothing left to undo in " + folder->Path() +
                          ": every run kept for it was undone as far as it goes.");
    EXPECT_EQ(report->GetOutcome(), UndoReport::Outcome::NothingLeft);
    EXPECT_FALSE(report->Failed());
    EXPECT_EQ(window->Prompt(), "");  // no run-like end: nothing was done
    EXPECT_FALSE(window->OpenButtonEnabled());
    EXPECT_EQ(Files(*folder), kThree);

    // A new run is the one to undo next.
    ASSERT_EQ(Run("*.jpg", "trip"), "");
    EXPECT_EQ(Undo(), "");
    EXPECT_EQ(Files(*folder), kThree);
}

TEST_P(UndoOn, ARunCutShortIsUndoneAsFarAsItWent) {
    constexpr std::size_t kFiles = 600, kCut = 400;
    auto name = [](std::size_t i) {
        char text[32];
        std::snprintf(text, sizeof text, "IMG_%04zu.JPG", i);
        return std::string(text);
    };
    for (std::size_t i = 0; i < kFiles; ++i) {
        folder->Write(name(i), name(i));
    }
    // Killed at its 401st rename, with the journal's last block still in memory.
    RunKilledAt(*folder, journal, calls, kCut);
    EXPECT_EQ(journal.StateOf(folder->Path()), LastRun::ToUndo);

    // Without its closing record, the journal cannot tell how many renames it lost.
    EXPECT_THAT(Undo(), HasSubstr(" and holds no closing count (the run was cut short or the "
                                  "journal damaged): the next rename, if the run made more, and "
                                  "the rest keep their new names."));
    // Back: a first stretch of the run, whole. At most the records of one unwritten block
    // are lost, and each record takes at least its two names and 18 bytes.
    const std::size_t back = report->UndoneCount();
    EXPECT_GT(back, 0u);
    EXPECT_LE(back, kCut);
    EXPECT_GE(back, kCut - RunJournal::kBlock / (2 * 12 + 18) - 1);
    for (std::size_t i = 0; i < kFiles; ++i) {
        const std::string now = i < back   ? name(i)
                                : i < kCut ? "holiday" + std::to_string(i) + ".JPG"
                                           : name(i);
        EXPECT_EQ(folder->Read(now), name(i)) << now;
    }
    EXPECT_EQ(folder->Names().size(), kFiles + 1);  // every file and the list
}

TEST_P(UndoOn, ARunWhoseRenamesFailedFromSomePointOnIsUndoneWhole) {
    for (const auto& [name, content] : kThree) {
        folder->Write(name, content);
    }
    calls.noReplaceFailsFor["c.jpg"] = EIO;
    EXPECT_THAT(Run("*.jpg", "holiday"), HasSubstr("Renamed 2 of the 3 files listed."));
    calls.noReplaceFailsFor.clear();
    EXPECT_EQ(Undo(), "");
    EXPECT_EQ(report->UndoneCount(), 2u);
    EXPECT_EQ(Files(*folder), kThree);
    EXPECT_EQ(folder->Read("files.txt"),
              Line("holiday1.jpg", "b.jpg") + Line("holiday0.jpg", "a.jpg"));
}

// The folder read-only for a while, through a read-only bind mount of it on itself: we run
// as root, for whom a folder's mode bits bind nothing. The window opens the folder by its
// path, so it sees the mount while it lasts. Gone with the object.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& path) : m_path(path) {
        if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            m_missing = std::string("a bind mount: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
        if (::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
            0) {
            m_missing = std::string("a read-only remount: ") + std::strerror(errno);
        }
    }
    ~ReadOnlyFolder() { Release(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    const std::string& Missing() const { return m_missing; }
    void Release() {
        if (m_mounted) {
            ::umount2(m_path.c_str(), MNT_DETACH);
            m_mounted = false;
        }
    }

private:
    std::string m_path;
    std::string m_missing;
    bool m_mounted = false;
};

// One step of a folder's history: a run, an undo (skipping pending files or not), the folder
// made read-only or writable again, or another program's doing; then what the folder holds
// and what the undo said.
struct StackStep {
    enum Kind { Run, Undo, SkipPending, ReadOnly, Writable, Meanwhile } kind;
    const char* base = "";
    void (*meanwhile)(const TempFolder& f) = nullptr;
    Contents after = {};
    // Empty: the undo said nothing, as when every file went back.
    std::string says = {};
};

struct StackCase {
    const char* title;
    Contents files;
    std::vector<StackStep> steps;
};

const Contents kTrips = {{"trip0.jpg", "a"}, {"trip1.jpg", "b"}, {"trip2.jpg", "c"}};
const Contents kHolidays = {{"holiday0.jpg", "a"}, {"holiday1.jpg", "b"}, {"holiday2.jpg", "c"}};
const std::string kNothingLeft =
    "There is nothing left to undo in FOLDER: every run kept for it was undone as far as it goes.";

const StackCase kStackCases[] = {
    {"two runs then two undos",
     kThree,
     {{StackStep::Run, "holiday", nullptr, kHolidays},
      {StackStep::Run, "trip", nullptr, kTrips},
      {StackStep::Undo, "", nullptr, kHolidays},
      {StackStep::Undo, "", nullptr, kThree},
      {StackStep::Undo, "", nullptr, kThree, kNothingLeft}}},
    {"an undo that could move nothing uses nothing up",
     kThree,
     {{StackStep::Run, "holiday", nullptr, kHolidays},
      {StackStep::ReadOnly},
      {StackStep::Undo, "", nullptr, kHolidays,
       "Undid 0 of the 3 renames of the last run. 3 files could not go back for now: "
       "holiday2.jpg to c.jpg: read-only medium; holiday1.jpg to b.jpg: read-only medium; "
       "holiday0.jpg to a.jpg: read-only medium; a later undo tries them again."},
      {StackStep::Writable},
      {StackStep::Undo, "", nullptr, kThree},
      {StackStep::Undo, "", nullptr, kThree, kNothingLeft}}},
    {"a pending file blocks the older run until skipped, and goes back later",
     kThree,
     {{StackStep::Run, "holiday", nullptr, kHolidays},
      {StackStep::Run, "trip", nullptr, kTrips},
      // Another program takes trip1.jpg's old name.
      {StackStep::Meanwhile,
       "",
       [](const TempFolder& f) { f.Write("holiday1.jpg", "other"); },
       {{"trip0.jpg", "a"}, {"trip1.jpg", "b"}, {"trip2.jpg", "c"}, {"holiday1.jpg", "other"}}},
      {StackStep::Undo,
       "",
       nullptr,
       {{"holiday0.jpg", "a"},
        {"trip1.jpg", "b"},
        {"holiday2.jpg", "c"},
        {"holiday1.jpg", "other"}},
       "Undid 2 of the 3 renames of the last run. 1 file could not go back for now: trip1.jpg to "
       "holiday1.jpg: its old name is taken; a later undo tries it again. The runs before wait "
       "until then, or until an undo skips pending files."},
      // Blocked still: the same run again, its pending file only.
      {StackStep::Undo,
       "",
       nullptr,
       {{"holiday0.jpg", "a"},
        {"trip1.jpg", "b"},
        {"holiday2.jpg", "c"},
        {"holiday1.jpg", "other"}},
       "Undid 0 of the 1 rename still to undo in the last run. 1 file could not go back for now: "
       "trip1.jpg to holiday1.jpg: its old name is taken; a later undo tries it again. The runs "
       "before wait until then, or until an undo skips pending files."},
      {StackStep::SkipPending,
       "",
       nullptr,
       {{"a.jpg", "a"}, {"trip1.jpg", "b"}, {"c.jpg", "c"}, {"holiday1.jpg", "other"}},
       "Undid 2 of the 3 renames of the 2nd last run, passing over 1 later run with pending "
       "files. 1 file kept its new name: holiday1.jpg to b.jpg: another file has that name now."},
      {StackStep::SkipPending,
       "",
       nullptr,
       {{"a.jpg", "a"}, {"trip1.jpg", "b"}, {"c.jpg", "c"}, {"holiday1.jpg", "other"}},
       "There is no earlier run to undo in FOLDER: the runs left wait for pending files only."},
      // Its old name free again, the pending file goes back at the next undo.
      {StackStep::Meanwhile,
       "",
       [](const TempFolder& f) { Remove(f, "holiday1.jpg"); },
       {{"a.jpg", "a"}, {"trip1.jpg", "b"}, {"c.jpg", "c"}}},
      {StackStep::Undo, "", nullptr, {{"a.jpg", "a"}, {"holiday1.jpg", "b"}, {"c.jpg", "c"}}},
      {StackStep::Undo,
       "",
       nullptr,
       {{"a.jpg", "a"}, {"holiday1.jpg", "b"}, {"c.jpg", "c"}},
       kNothingLeft}}},
    // A file that went back is done with, even if it comes back under its new name.
    {"each file of a run is undone at most once",
     kThree,
     {{StackStep::Run, "holiday", nullptr, kHolidays},
      {StackStep::Meanwhile,
       "",
       [](const TempFolder& f) { f.Write("a.jpg", "other"); },
       {{"a.jpg", "other"}, {"holiday0.jpg", "a"}, {"holiday1.jpg", "b"}, {"holiday2.jpg", "c"}}},
      {StackStep::Undo,
       "",
       nullptr,
       {{"a.jpg", "other"}, {"holiday0.jpg", "a"}, {"b.jpg", "b"}, {"c.jpg", "c"}},
       "Undid 2 of the 3 renames of the last run. 1 file could not go back for now: holiday0.jpg "
       "to a.jpg: its old name is taken; a later undo tries it again."},
      {StackStep::Meanwhile,
       "",
       [](const TempFolder& f) {
           Remove(f, "a.jpg");
           Move(f, "b.jpg", "holiday1.jpg");
       },
       {{"holiday0.jpg", "a"}, {"holiday1.jpg", "b"}, {"c.jpg", "c"}}},
      {StackStep::Undo, "", nullptr, {{"a.jpg", "a"}, {"holiday1.jpg", "b"}, {"c.jpg", "c"}}},
      {StackStep::Undo,
       "",
       nullptr,
       {{"a.jpg", "a"}, {"holiday1.jpg", "b"}, {"c.jpg", "c"}},
       kNothingLeft}}},
};

std::string InFolder(std::string text, const std::string& path) {
    if (const auto at = text.find("FOLDER"); at != std::string::npos) {
        text.replace(at, 6, path);
    }
    return text;
}

TEST_P(UndoOn, EachUndoTakesTheMostRecentRunWithFilesToGiveBack) {
    for (const StackCase& c : kStackCases) {
        SCOPED_TRACE(c.title);
        for (const auto& [name, content] : c.files) {
            folder->Write(name, content);
        }
        std::optional<ReadOnlyFolder> readOnly;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const StackStep& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            switch (step.kind) {
                case StackStep::Run:
                    ASSERT_EQ(Run("*.jpg", step.base), "");
                    break;
                case StackStep::Undo:
                case StackStep::SkipPending: {
                    window.emplace(folder->Path(), "*.jpg", "");
                    report.emplace(
                        RenameEngine(*window, noEditor, calls, &journal)
                            .UndoLastRename({.skipPending = step.kind == StackStep::SkipPending}));
                    EXPECT_EQ(window->LastMessage(), InFolder(step.says, folder->Path()));
                    break;
                }
                case StackStep::ReadOnly:
                    readOnly.emplace(folder->Path());
                    if (!readOnly->Missing().empty()) {
                        GTEST_SKIP() << readOnly->Missing();
                    }
                    continue;
                case StackStep::Writable:
                    readOnly->Release();
                    continue;
                case StackStep::Meanwhile:
                    step.meanwhile(*folder);
                    break;
            }
            EXPECT_EQ(Files(*folder), step.after);
        }
        folder = NewFolder();
    }
}

TEST_P(UndoOn, UndosReachBackToTheOldestOfTheTwentyRunsKept) {
    folder->Write("a.jpg", "a");
    for (int run = 0; run <= 20; ++run) {
        ASSERT_EQ(Run("*.jpg", "r" + std::to_string(run) + "-"), "");
    }
    // The 21st run dropped the first: each undo goes one run back, down to the 2nd.
    for (int run = 20; run >= 1; --run) {
        EXPECT_EQ(Undo(), "") << run;
        EXPECT_EQ(Files(*folder), (Contents{{"r" + std::to_string(run - 1) + "-0.jpg", "a"}}));
    }
    EXPECT_EQ(Undo(), InFolder(kNothingLeft, folder->Path()));
    EXPECT_EQ(Files(*folder), (Contents{{"r0-0.jpg", "a"}}));
}

INSTANTIATE_TEST_SUITE_P(Undo, UndoOn,
                         ::testing::Values(Setting{Place::Tmpfs, Way::Handles},
                                           Setting{Place::Tmpfs, Way::Stat},
                                           Setting{Place::TempFolder, Way::Handles},
                                           Setting{Place::TempFolder, Way::Stat}),
                         Name);

// The rest needs no other file system than the temporary folder's.
class Undo : public ::testing::Test {
protected:
    std::string Run(JournalStore& store, const TempFolder& f, const std::string& base = "holiday",
                    FileCalls& with = FileCalls::System()) {
        HeadlessRenameWindow window(f.Path(), "*.jpg", base);
        RenameEngine(window, noEditor, with, &store).RenameAllFiles();
        return window.LastMessage();
    }
    UndoReport UndoIn(JournalStore& store, const TempFolder& f,
                      FileCalls& with = FileCalls::System()) {
        HeadlessRenameWindow window(f.Path(), "*.jpg", "");
        return RenameEngine(window, noEditor, with, &store).UndoLastRename();
    }

    nomvex::test::StateHome home;
    JournalStore journal{home.Path()};
    forms::NoProgramStarter noEditor;
};

TEST_F(Undo, TwoFoldersKeepTheirJournalsApart) {
    TempFolder first, second;
    first.Write("a.jpg", "first");
    second.Write("a.jpg", "second");
    ASSERT_EQ(Run(journal, first), "");
    ASSERT_EQ(Run(journal, second, "trip"), "");

    EXPECT_FALSE(UndoIn(journal, first).Failed());
    EXPECT_EQ(first.Read("a.jpg"), "first");
    EXPECT_EQ(second.Read("trip0.jpg"), "second");
    EXPECT_EQ(journal.StateOf(first.Path()), LastRun::NothingLeft);
    EXPECT_EQ(journal.StateOf(second.Path()), LastRun::ToUndo);
    EXPECT_FALSE(UndoIn(journal, second).Failed());
    EXPECT_EQ(second.Read("a.jpg"), "second");
}

TEST_F(Undo, NothingToUndoSaysSoAndTouchesNothing) {
    TempFolder f;
    f.Write("a.jpg", "a");
    f.Write("files.txt", "an older list");
    HeadlessRenameWindow window(f.Path(), "*.jpg", "");
    const UndoReport report =
        RenameEngine(window, noEditor, FileCalls::System(), &journal).UndoLastRename();
    EXPECT_EQ(report.GetOutcome(), UndoReport::Outcome::NothingToUndo);
    EXPECT_FALSE(report.Failed());
    EXPECT_EQ(window.LastMessage(), "There is no rename to undo in " + f.Path() + ".");
    EXPECT_EQ(window.Prompt(), "");
    EXPECT_TRUE(window.ListsEnabled());
    EXPECT_EQ(f.Contents(), (Contents{{"a.jpg", "a"}, {"files.txt", "an older list"}}));
    // Asking makes nothing: no journal folder until a run renames something.
    struct stat st;
    EXPECT_NE(::stat(journal.Path().c_str(), &st), 0);
}

TEST_F(Undo, ARunKilledBeforeItsFirstBlockWasWrittenSaysSo) {
    TempFolder f;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        f.Write(name, name);
    }
    test::ScriptedFileCalls calls;
    RunKilledAt(f, journal, calls, 2);
    const UndoReport report = UndoIn(journal, f);
    EXPECT_TRUE(report.Failed());
    EXPECT_EQ(report.Message(), "The last rename in " + f.Path() +
                                    " cannot be undone: the run was cut short before its journal "
                                    "held any of its renames. Nothing was changed.");
    // The killed run's change list never reached its place.
    EXPECT_EQ(Files(f), (Contents{{std::string(ChangeList::kHiddenName), ""},
                                  {"holiday0.jpg", "a.jpg"},
                                  {"holiday1.jpg", "b.jpg"},
                                  {"c.jpg", "c.jpg"}}));
}

TEST_F(Undo, AFileGivenBackTheListsNameKeepsItsContent) {
    // A list that the run could not open is renamed like any other file.
    TempFolder f;
    f.Write("files.txt", "the user's own notes");
    test::ScriptedFileCalls noList;
    noList.openFailsFor[std::string(ChangeList::kHiddenName)] = EACCES;
    HeadlessRenameWindow window(f.Path(), "*.txt", "notes");
    RenameEngine(window, noEditor, noList, &journal).RenameAllFiles();
    ASSERT_EQ(f.Read("notes0.txt"), "the user's own notes");

    HeadlessRenameWindow again(f.Path(), "*.txt", "");
    const UndoReport report =
        RenameEngine(again, noEditor, FileCalls::System(), &journal).UndoLastRename();
    EXPECT_EQ(report.Message(),
              "Undid 1 of the 1 rename of the last run. The list of changes, files.txt, was not "
              "written: the undo gave that name back to a file.");
    EXPECT_EQ(f.Contents(), (Contents{{"files.txt", "the user's own notes"}}));
}

TEST_F(Undo, ALinkGoesBackAsTheLinkItWas) {
    TempFolder f, elsewhere;
    elsewhere.Write("photo.jpg", "photo");
    f.MakeSymlink("a.jpg", elsewhere.PathOf("photo.jpg"));
    ASSERT_EQ(Run(journal, f), "");
    ASSERT_TRUE(f.Exists("holiday0.jpg"));
    // Another link to the same file is another file.
    f.MakeSymlink("b.jpg", elsewhere.PathOf("photo.jpg"));
    ASSERT_EQ(Run(journal, f, "trip"), "");
    Remove(f, "trip1.jpg");
    f.MakeSymlink("trip1.jpg", elsewhere.PathOf("photo.jpg"));

    EXPECT_EQ(UndoIn(journal, f).Message(),
              "Undid 1 of the 2 renames of the last run. 1 file kept its new name: trip1.jpg to "
              "holiday0.jpg: another file has that name now.");
    char target[4096];
    const ssize_t size = ::readlink(f.PathOf("b.jpg").c_str(), target, sizeof target);
    ASSERT_GT(size, 0);
    EXPECT_EQ(std::string(target, static_cast<std::size_t>(size)), elsewhere.PathOf("photo.jpg"));
    EXPECT_EQ(elsewhere.Contents(), (Contents{{"photo.jpg", "photo"}}));
}

TEST_F(Undo, AnEditedFileIsStillTheFileRenamed) {
    TempFolder f;
    f.Write("a.jpg", "a");
    ASSERT_EQ(Run(journal, f), "");
    f.Write("holiday0.jpg", "a, edited since");  // the same file, written anew
    EXPECT_FALSE(UndoIn(journal, f).Failed());
    EXPECT_EQ(Files(f), (Contents{{"a.jpg", "a, edited since"}}));
}

TEST_F(Undo, IsRefusedWhereNothingCanConfirmAFilesIdentity) {
    TempFolder f;
    f.Write("a.jpg", "a");
    test::ScriptedFileCalls fuse;
    fuse.fsType = 0x65735546;  // what a FUSE file system answers
    ASSERT_EQ(Run(journal, f, "holiday", fuse), "");
    EXPECT_EQ(fuse.Count("handle"), 0u);  // nothing asked that could not be trusted

    const UndoReport report = UndoIn(journal, f, fuse);
    EXPECT_TRUE(report.Failed());
    EXPECT_EQ(report.Message(),
              "The last rename in " + f.Path() +
                  " cannot be undone: on this file system (FUSE) files have neither lasting "
                  "handles nor stable inode numbers, so nothing can confirm that a file is still "
                  "the one renamed. Nothing was changed.");
    EXPECT_EQ(Files(f), (Contents{{"holiday0.jpg", "a"}}));
    EXPECT_EQ(journal.StateOf(f.Path()), LastRun::ToUndo);  // refused, not undone
}

TEST_F(Undo, IsRefusedWhenAnotherFolderTookThePath) {
    TempFolder outer;
    outer.MakeFolder("photos");
    outer.Write("photos/a.jpg", "a");
    HeadlessRenameWindow window(outer.PathOf("photos"), "*.jpg", "holiday");
    RenameEngine(window, noEditor, FileCalls::System(), &journal).RenameAllFiles();
    // The folder moved away, and a copy of it as it is now took its path.
    Move(outer, "photos", "moved");
    outer.MakeFolder("photos");
    outer.Write("photos/holiday0.jpg", "a");

    HeadlessRenameWindow again(outer.PathOf("photos"), "*.jpg", "");
    const UndoReport report =
        RenameEngine(again, noEditor, FileCalls::System(), &journal).UndoLastRename();
    EXPECT_THAT(report.Message(),
                HasSubstr("cannot be undone: the folder there now is not the folder that was "
                          "renamed in. Nothing was changed."));
    EXPECT_EQ(outer.Read("photos/holiday0.jpg"), "a");
    EXPECT_EQ(outer.Read("moved/holiday0.jpg"), "a");
}

TEST_F(Undo, AJournalThatCannotBeWrittenIsToldAndNeverStopsTheRun) {
    TempFolder f, state;
    f.Write("a.jpg", "a");
    f.Write("b.jpg", "b");
    state.Write("nomvex", "a file where the program's folder would be");
    JournalStore blocked(state.Path());
    EXPECT_EQ(Run(blocked, f),
              "Renamed 2 of the 2 files listed. The journal for undo could not be written: a "
              "folder of the journal is no private folder of this user; this run cannot be "
              "undone.");
    EXPECT_EQ(Files(f), (Contents{{"holiday0.jpg", "a"}, {"holiday1.jpg", "b"}}));

    JournalStore nowhere("");
    EXPECT_THAT(Run(nowhere, f, "trip"),
                HasSubstr("The journal for undo could not be written: neither XDG_STATE_HOME "
                          "nor HOME names a folder for it; this run cannot be undone."));
    EXPECT_EQ(Files(f), (Contents{{"trip0.jpg", "a"}, {"trip1.jpg", "b"}}));
}

TEST_F(Undo, AJournalThatFillsItsDiskHoldsTheRenamesBeforeAndThoseAreUndone) {
    TempFolder f;
    for (int i = 0; i < 300; ++i) {
        f.Write("IMG_" + std::to_string(1000 + i) + ".jpg", std::to_string(i));
    }
    test::ScriptedFileCalls disk;
    disk.writeFails = ENOSPC;
    disk.writeLimit = 3 * RunJournal::kBlock;  // the disk takes three blocks, then no more
    JournalStore full(home.Path(), disk);
    const std::string message = Run(full, f, "holiday");
    EXPECT_THAT(message, HasSubstr("Renamed 300 of the 300 files listed. The journal for undo is "
                                   "incomplete: the disk is full; an undo can give their old "
                                   "names back to the first "));

    const UndoReport report = UndoIn(journal, f);  // with room again
    EXPECT_THAT(report.Message(), HasSubstr("and the rest keep their new names."));
    const std::size_t back = report.UndoneCount();
    EXPECT_GT(back, 0u);
    EXPECT_LT(back, 300u);
    EXPECT_THAT(message, HasSubstr(" first " + std::to_string(back) + " files renamed only."));
    for (std::size_t i = 0; i < 300; ++i) {
        const std::string now = i < back ? "IMG_" + std::to_string(1000 + i) + ".jpg"
                                         : "holiday" + std::to_string(i) + ".jpg";
        EXPECT_EQ(f.Read(now), std::to_string(i)) << now;
    }
}

TEST_F(Undo, EachFolderKeepsItsLastTwentyRuns) {
    TempFolder f;
    f.Write("a.jpg", "a");
    for (int run = 0; run < 21; ++run) {
        ASSERT_EQ(Run(journal, f, "r" + std::to_string(run) + "-"), "");
    }
    std::size_t runs = 0;
    forms::DirectoryReader store(journal.Path());
    while (const auto entry = store.Next()) {
        runs += entry->name.size() > 4 && entry->name.substr(entry->name.size() - 4) == ".run";
    }
    EXPECT_EQ(runs, 20u);
    EXPECT_FALSE(UndoIn(journal, f).Failed());
    EXPECT_EQ(Files(f), (Contents{{"r19-0.jpg", "a"}}));  // the last run, and only it
}

// The bytes the journal takes for a run over these names, from its format: the run's file (a
// header with the path and the folder's identity, then a record a rename) and the folder's
// index with one run. Without handles an identity is a kind byte, four 8-byte numbers and a
// 4-byte one.
constexpr std::size_t kStatIdentity = 1 + 4 * 8 + 4;
// The index: magic, path, count, a run, checksum.
std::size_t IndexBytes(const std::string& path) {
    return 8 + 4 + path.size() + 4 + 9 + 4;
}
std::size_t JournalBytes(const std::string& path, const std::vector<std::string>& newNames) {
    // The header's hidden-name start: the link prefix, this process's id, a dot, the run's
    // moment as eight hex digits of seconds and nine of nanoseconds, and a dash.
    const std::size_t hidden = std::string(NoReplaceRename::kLinkPrefix).size() +
                               std::to_string(::getpid()).size() + 1 + 8 + 9 + 1;
    std::size_t run = 8 + 4 + path.size() + 1 + 4 + kStatIdentity + 4 + hidden + 4;
    for (const auto& name : newNames) {
        // length, kind, the two names, the identity, checksum
        run += 4 + 1 + 4 + std::string("IMG_1000.jpg").size() + 4 + name.size() + kStatIdentity + 4;
    }
    return run + RunRecords::kClosingSize + IndexBytes(path);
}

std::vector<std::string> Holidays(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("holiday" + std::to_string(i) + ".jpg");
    }
    return names;
}

TEST_F(Undo, TheOldestRunsOfAnyFolderGoFirstToKeepTheJournalWithinItsBytes) {
    TempFolder first, second, third;
    for (TempFolder* f : {&first, &second, &third}) {
        for (int i = 0; i < 40; ++i) {
            f->Write("IMG_" + std::to_string(1000 + i) + ".jpg");
        }
    }
    test::ScriptedFileCalls noHandles;
    noHandles.handleFails = EOPNOTSUPP;
    // Room for two of these runs, not three.
    const std::size_t each = JournalBytes(first.Path(), Holidays(40));
    JournalStore small(home.Path(), FileCalls::System(), {20, 2 * each + each / 2});
    ASSERT_EQ(Run(small, first, "holiday", noHandles), "");
    ASSERT_EQ(Run(small, second, "holiday", noHandles), "");
    EXPECT_EQ(small.StateOf(first.Path()), LastRun::ToUndo);
    ASSERT_EQ(Run(small, third, "holiday", noHandles), "");
    EXPECT_EQ(small.StateOf(first.Path()), LastRun::Dropped);
    EXPECT_EQ(small.StateOf(second.Path()), LastRun::ToUndo);
    EXPECT_EQ(small.StateOf(third.Path()), LastRun::ToUndo);

    const UndoReport report = UndoIn(small, first);
    EXPECT_TRUE(report.Failed());
    EXPECT_EQ(report.Message(), "The last rename in " + first.Path() +
                                    " can no longer be undone: its journal was dropped to keep "
                                    "the journal within its bounds.");
    EXPECT_TRUE(first.Exists("holiday0.jpg"));  // and nothing older is left either
}

TEST_F(Undo, ARunLargerThanTheJournalKeepsItsFirstRenames) {
    TempFolder f;
    for (int i = 0; i < 10; ++i) {
        f.Write("IMG_" + std::to_string(1000 + i) + ".jpg", std::to_string(i));
    }
    test::ScriptedFileCalls noHandles;
    noHandles.handleFails = EOPNOTSUPP;
    // Room for the header and three records in the run's file, not four (the index lies
    // beside it).
    JournalStore tiny(home.Path(), FileCalls::System(),
                      {20, JournalBytes(f.Path(), Holidays(3)) - IndexBytes(f.Path()) + 10});
    EXPECT_THAT(Run(tiny, f, "holiday", noHandles),
                HasSubstr("The journal for undo is incomplete: a run's journal may take at most "
                          "64 MiB; an undo can give their old names back to the first 3 files "
                          "renamed only."));
    // Its closing record tells how many renames the undo cannot reach.
    const UndoReport report = UndoIn(tiny, f, noHandles);
    EXPECT_EQ(report.Message(),
              "Undid 3 of the 3 renames of the last run. 7 renames of the run could not be read "
              "from its journal; those files keep their new names.");
    EXPECT_EQ(report.UndoneCount(), 3u);
    EXPECT_EQ(f.Read("IMG_1002.jpg"), "2");
    EXPECT_EQ(f.Read("holiday3.jpg"), "3");
}

TEST_F(Undo, ARunStillBeingWrittenIsNeverDropped) {
    TempFolder f;
    f.Write("a.jpg", "a");
    CallsFd writing;
    std::uint64_t id = 0;
    ASSERT_EQ(journal.BeginRun(f.Path(), writing, id), 0);
    std::string bytes(4096, 'x');
    std::size_t written = 0;
    ASSERT_EQ(FileCalls::System().Write(writing.Get(), bytes.data(), bytes.size(), written), 0);

    JournalStore none(home.Path(), FileCalls::System(), {20, 0});
    none.Prune(0);
    EXPECT_EQ(journal.StateOf(f.Path()), LastRun::ToUndo);
    writing.Reset();
    none.Prune(0);
    // Dropped, and with it the index that told of nothing else.
    EXPECT_EQ(journal.StateOf(f.Path()), LastRun::None);
}

}  // namespace
}  // namespace nomvex::rename
