#include "rename/RenameRun.h"

#include "ScriptedFileCalls.h"
#include "platform/forms/NoProgramStarter.h"
#include "rename/CancelToken.h"
#include "rename/HeadlessRenameWindow.h"
#include "rename/JournalStore.h"
#include "rename/LastRunUndo.h"
#include "rename/RenameEngine.h"
#include "rename/RunHandOver.h"
#include "rename/RunProgress.h"
#include "tests/support/MountedFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace nomvex::rename {
namespace {

using nomvex::test::TempFolder;
using ::testing::IsEmpty;
using Contents = std::map<std::string, std::string>;

std::string Line(const std::string& oldName, const std::string& newName) {
    return oldName + "    <<.. Changed From   To ..>>   " + newName + "\r\n";
}

// a.jpg to f.jpg, each holding its own name.
const std::vector<std::string> kSix = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"};

CallsFd OpenFolder(const std::string& path) {
    return CallsFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC),
                   CloseThroughCalls(FileCalls::System()));
}

Contents Unrenamed() {
    Contents contents;
    for (const std::string& name : kSix) {
        contents[name] = name;
    }
    return contents;
}

// A run and an undo as a window's worker thread makes them, on this thread, in a folder of
// a tmpfs of the test's own, with the journal beside it.
class Cancelled : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_mount.Missing().empty()) {
            GTEST_SKIP() << m_mount.Missing();
        }
        folder.emplace(m_mount.Path());
        for (const std::string& name : kSix) {
            folder->Write(name, name);
        }
    }

    // Cancels while the rename number `at` (from 0) of the run is under way; never when
    // npos, and before the first file when at is 0 and before is set.
    RunReport RunCancelledAt(std::size_t at, bool before = false) {
        CancelToken cancel;
        if (before) {
            cancel.Cancel();
        }
        test::ScriptedFileCalls calls;
        calls.beforeNoReplace = [&](std::size_t made) {
            if (made == at) {
                cancel.Cancel();
            }
        };
        HeadlessRenameWindow window(folder->Path(), "*.jpg", "holiday",
                                    forms::FileListModel::Reading::Later);
        RenameEngine engine(window, m_noEditor, calls, &journal);
        const RunReport report = engine.StartRun("*.jpg", {}, nullptr, &cancel).Run();
        engine.FinishRun(report);
        EXPECT_EQ(window.LastMessage(), report.Message());
        EXPECT_EQ(window.Prompt(), RenameEngine::kPrompt);
        return report;
    }

    TempFolder home;
    JournalStore journal{home.Path()};
    nomvex::test::MountedFileSystem m_mount = nomvex::test::MountedFileSystem::Tmpfs(4096);
    std::optional<TempFolder> folder;

private:
    forms::NoProgramStarter m_noEditor;
};

TEST_F(Cancelled, ARunStopsAfterTheFileUnderWayAndAnUndoGivesItsFilesBack) {
    struct Case {
        std::size_t at;  // the rename under way when the run is cancelled
        bool before;     // cancelled before the run began
        std::size_t renamed;
        std::string message;
    };
    const Case cases[] = {
        {0, true, 0, "The run was stopped: renamed 0 of the 6 files listed; 6 were not tried."},
        // The flag is looked at between files: the file under way is finished.
        {0, false, 1, "The run was stopped: renamed 1 of the 6 files listed; 5 were not tried."},
        {3, false, 4, "The run was stopped: renamed 4 of the 6 files listed; 2 were not tried."},
        {4, false, 5, "The run was stopped: renamed 5 of the 6 files listed; 1 was not tried."},
        // During the last file: nothing is left to stop, and the run is whole.
        {5, false, 6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renamed);
        const RunReport report = RunCancelledAt(c.at, c.before);
        EXPECT_EQ(report.Message(), c.message);
        EXPECT_EQ(report.RenamedCount(), c.renamed);
        EXPECT_EQ(report.NotTriedCount(), 6 - c.renamed);
        EXPECT_EQ(report.Succeeded(), c.renamed == 6);

        Contents expected;
        std::string lines;
        for (std::size_t i = 0; i < kSix.size(); ++i) {
            const std::string newName = "holiday" + std::to_string(i) + ".jpg";
            expected[i < c.renamed ? newName : kSix[i]] = kSix[i];
            if (i < c.renamed) {
                lines += Line(kSix[i], newName);
            }
        }
        expected["files.txt"] = lines;  // the entries tried, and no other
        EXPECT_EQ(folder->Contents(), expected);

        // The journal holds every rename made.
        const UndoReport undo = LastRunUndo(FileCalls::System(), journal, folder->Path(),
                                            OpenFolder(folder->Path()), false)
                                    .Undo();
        ::unlink(folder->PathOf("files.txt").c_str());
        if (c.renamed == 0) {
            EXPECT_EQ(undo.UndoneCount(), 0u);
            EXPECT_EQ(folder->Contents(), Unrenamed());
            continue;
        }
        EXPECT_TRUE(undo.Done());
        EXPECT_FALSE(undo.Failed()) << undo.Message();
        EXPECT_EQ(undo.UndoneCount(), c.renamed);
        EXPECT_EQ(folder->Contents(), Unrenamed());
    }
}

TEST_F(Cancelled, AnUndoStopsAfterTheFileUnderWayAndTheNextUndoTakesUpTheRest) {
    ASSERT_TRUE(RunCancelledAt(std::string::npos).Succeeded());
    // The undo goes from the last rename back: f.jpg, e.jpg, and d.jpg, during which it is
    // cancelled.
    CancelToken cancel;
    test::ScriptedFileCalls calls;
    calls.beforeNoReplace = [&](std::size_t made) {
        if (made == 2) {
            cancel.Cancel();
        }
    };
    RunProgress progress;
    LastRunUndo stopped(calls, journal, folder->Path(), OpenFolder(folder->Path()), false);
    stopped.Watch(&progress, &cancel);
    const UndoReport first = stopped.Undo();
    EXPECT_EQ(first.Message(),
              "The undo was stopped: undid 3 of the 6 renames of the last run. 3 files were not "
              "tried; a later undo tries them.");
    EXPECT_TRUE(first.Failed());
    EXPECT_EQ(progress.Total(), 6u);
    EXPECT_EQ(progress.Done(), 3u);
    EXPECT_EQ(journal.StateOf(folder->Path()), JournalStore::LastRun::Pending);
    Contents half = {{"holiday0.jpg", "a.jpg"},
                     {"holiday1.jpg", "b.jpg"},
                     {"holiday2.jpg", "c.jpg"},
                     {"d.jpg", "d.jpg"},
                     {"e.jpg", "e.jpg"},
                     {"f.jpg", "f.jpg"},
                     {"files.txt", Line("holiday5.jpg", "f.jpg") + Line("holiday4.jpg", "e.jpg") +
                                       Line("holiday3.jpg", "d.jpg")}};
    EXPECT_EQ(folder->Contents(), half);

    const UndoReport rest =
        LastRunUndo(FileCalls::System(), journal, folder->Path(), OpenFolder(folder->Path()), false)
            .Undo();
    EXPECT_TRUE(rest.Done());
    EXPECT_EQ(rest.UndoneCount(), 3u);
    EXPECT_THAT(rest.Message(), IsEmpty());
    Contents back = Unrenamed();
    back["files.txt"] = Line("holiday2.jpg", "c.jpg") + Line("holiday1.jpg", "b.jpg") +
                        Line("holiday0.jpg", "a.jpg");
    EXPECT_EQ(folder->Contents(), back);
    EXPECT_EQ(journal.StateOf(folder->Path()), JournalStore::LastRun::NothingLeft);
}

// A rename that never returns, as on a file system that stopped answering: another thread takes
// over what the run gathered and writes it out, and the run, once let go, touches none of it.
TEST_F(Cancelled, ARunBlockedInARenameIsTakenOverWithWhatItGathered) {
    std::mutex mutex;
    std::condition_variable changed;
    bool blocked = false, released = false;
    test::ScriptedFileCalls calls;
    calls.beforeNoReplace = [&](std::size_t made) {
        if (made != 3) {
            return;  // d.jpg, the fourth, hangs
        }
        std::unique_lock lock(mutex);
        blocked = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    };
    HeadlessRenameWindow window(folder->Path(), "*.jpg", "holiday",
                                forms::FileListModel::Reading::Later);
    forms::NoProgramStarter noEditor;
    RenameEngine engine(window, noEditor, calls, &journal);
    RunHandOver handOver;
    RenameRun run = engine.StartRun("*.jpg");
    run.HandOverTo(&handOver);
    std::thread worker([&] { run.Run(); });
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return blocked; }));
    }

    const std::string stopped =
        "The run was stopped: renamed 3 of the 6 files listed; 2 were not tried. The fate of 1 "
        "file is unknown: d.jpg to holiday3.jpg: the file system did not answer. It may have its "
        "old name, its new name or both.";
    const std::string lines = Line("a.jpg", "holiday0.jpg") + Line("b.jpg", "holiday1.jpg") +
                              Line("c.jpg", "holiday2.jpg") + Line("d.jpg", "holiday3.jpg");
    // Told before the list's rename into place, which may block behind the blocked rename:
    // by then the lines are in the hidden file and the journal is closed.
    std::string toldMessage, hiddenThen;
    bool journalThen = false;
    const std::optional<RunHandOver::Taken> taken =
        handOver.TakeOver(std::chrono::seconds(5), [&](const RunHandOver::Taken& told) {
            toldMessage = told.report.Message();
            hiddenThen = folder->Read(".nomvex-files.txt");
            journalThen = journal.StateOf(folder->Path()) == JournalStore::LastRun::ToUndo;
        });
    EXPECT_EQ(toldMessage, stopped +
                               " The list of changes is written under the hidden name "
                               ".nomvex-files.txt, and becomes files.txt if the folder answers "
                               "again before the program ends.");
    EXPECT_EQ(hiddenThen, lines);
    EXPECT_TRUE(journalThen);
    ASSERT_TRUE(taken.has_value());
    EXPECT_TRUE(taken->started);
    EXPECT_EQ(taken->report.Message(), stopped);
    EXPECT_EQ(folder->Read("files.txt"), lines);
    EXPECT_FALSE(folder->Exists(".nomvex-files.txt"));
    // Asked again, or after the run, there is nothing more to take.
    EXPECT_FALSE(handOver.TakeOver(std::chrono::milliseconds(10)).has_value());

    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    worker.join();
    // The rename went through in the end, and the run wrote nothing after it.
    EXPECT_TRUE(folder->Exists("holiday3.jpg"));
    EXPECT_EQ(folder->Read("files.txt"), lines);
    EXPECT_TRUE(folder->Exists("e.jpg"));
    // The journal holds the three renames told: the undo gives them back and leaves the
    // fourth, which it cannot know of.
    const UndoReport undo =
        LastRunUndo(FileCalls::System(), journal, folder->Path(), OpenFolder(folder->Path()), false)
            .Undo();
    EXPECT_EQ(undo.UndoneCount(), 3u);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "holiday3.jpg", "e.jpg", "f.jpg"}) {
        EXPECT_TRUE(folder->Exists(name)) << name;
    }
}

TEST_F(Cancelled, ARunBlockedBeforeItsFirstFileIsTakenOverWithNothingWritten) {
    // Another holder of the folder's lock: the run waits behind it.
    const CallsFd other = OpenFolder(folder->Path());
    ASSERT_EQ(::flock(other.Get(), LOCK_EX), 0);
    forms::NoProgramStarter noEditor;
    HeadlessRenameWindow window(folder->Path(), "*.jpg", "holiday",
                                forms::FileListModel::Reading::Later);
    RenameEngine engine(window, noEditor, FileCalls::System(), &journal);
    RunHandOver handOver;
    RenameRun run = engine.StartRun("*.jpg");
    run.HandOverTo(&handOver);
    std::thread worker([&] { run.Run(); });
    std::optional<RunHandOver::Taken> taken = handOver.TakeOver(std::chrono::seconds(5));
    ::flock(other.Get(), LOCK_UN);
    worker.join();
    ASSERT_TRUE(taken.has_value());
    EXPECT_FALSE(taken->started);
    EXPECT_EQ(folder->Contents(), Unrenamed());  // let go, the run renamed nothing
}

TEST(RunProgress, CountsReadFromAnotherThreadRiseAndEndAtTheTotal) {
    const auto mount = nomvex::test::MountedFileSystem::Tmpfs(16384);
    if (!mount.Missing().empty()) {
        GTEST_SKIP() << mount.Missing();
    }
    TempFolder folder(mount.Path());
    constexpr std::size_t kFiles = 3000;
    for (std::size_t i = 0; i < kFiles; ++i) {
        folder.Write("IMG_" + std::to_string(i) + ".jpg");
    }
    folder.Write("other.png");  // not in the run
    HeadlessRenameWindow window(folder.Path(), "*.jpg", "holiday",
                                forms::FileListModel::Reading::Later);
    forms::NoProgramStarter noEditor;
    RenameEngine engine(window, noEditor, FileCalls::System(), nullptr);
    RunProgress progress;
    RenameRun run = engine.StartRun("*.jpg", {}, &progress);

    std::atomic<bool> ended = false;
    RunReport report(0);
    std::thread worker([&] {
        report = run.Run();
        ended = true;
    });
    std::vector<std::size_t> seen;
    bool totalRight = true;
    while (!ended) {
        const bool listed = progress.Listed();
        const std::size_t done = progress.Done();
        if (listed && progress.Total() != kFiles) {
            totalRight = false;
        }
        if (seen.empty() || seen.back() != done) {
            seen.push_back(done);
        }
    }
    worker.join();
    engine.FinishRun(report);

    EXPECT_TRUE(totalRight);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(seen.back(), kFiles);
    EXPECT_TRUE(progress.Listed());
    EXPECT_EQ(progress.Total(), kFiles);
    EXPECT_EQ(progress.Done(), kFiles);
    EXPECT_TRUE(report.Succeeded()) << report.Message();
    EXPECT_EQ(report.RenamedCount(), kFiles);
    EXPECT_EQ(window.Files().Count(), kFiles);  // refreshed: the new names
    EXPECT_EQ(window.Files().Entry(0), "holiday0.jpg");
}

}  // namespace
}  // namespace nomvex::rename
