// The main window's run and undo on their worker thread, on the tests' slow file system
// (tests/support/slowfs) where a run lasts long enough to be watched: the progress window and
// its Cancel and Esc, a rename that never returns, and the session ending during a run.

#include "tests/app/ProgramFixture.h"

#include "app/WorkerRun.h"
#include "controls/button/XpBs.h"
#include "platform/qt/controls/QtFileList.h"
#include "platform/qt/controls/QtFolderList.h"
#include "platform/qt/controls/QtLabel.h"
#include "platform/qt/controls/QtMenu.h"
#include "platform/qt/controls/QtTextBox.h"
#include "platform/qt/controls/QtToolbar.h"
#include "platform/qt/forms/ProgressWindow.h"
#include "platform/qt/hosting/QtControlHost.h"
#include "rename/FileCalls.h"
#include "rename/JournalStore.h"
#include "rename/LastRunUndo.h"
#include "rename/RenameEngine.h"
#include "tests/support/SlowFileSystem.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace nomvex;

namespace {

std::string OldName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d.jpg", i);
    return name;
}

std::string Line(int i) {
    return OldName(i) + "    <<.. Changed From   To ..>>   base" + std::to_string(i) + ".jpg\r\n";
}

std::string Lines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        lines += Line(i);
    }
    return lines;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// The files of the run renamed so far, as the folder underneath shows them.
int Renamed(const std::string& folder, int count) {
    int renamed = 0;
    for (int i = 0; i < count; ++i) {
        renamed += Exists(folder + "/base" + std::to_string(i) + ".jpg") ? 1 : 0;
    }
    return renamed;
}

qtui::ProgressWindow* ShownProgress() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* progress = dynamic_cast<qtui::ProgressWindow*>(window);
            progress != nullptr && progress->isVisible()) {
            return progress;
        }
    }
    return nullptr;
}

const std::string kNoUndo =
    " Undo is not available here: on this file system (FUSE) nothing can confirm that a file is "
    "still the one renamed.";

}  // namespace

class WorkerRunTest : public QObject {
    Q_OBJECT

    // The main window shown on the slow file system's folder holding count files, base name
    // "base", the share's question answered yes.
    static bool ShowOn(test::ProgramFixture& f, const test::SlowFileSystem& fs, int count) {
        for (int i = 0; i < count; ++i) {
            std::ofstream(fs.PathOf(OldName(i))) << i;
        }
        if (!f.ShowMain() || !f.Control<qtui::QtFolderList>("Dir1")->SetPath(fs.Path())) {
            return false;
        }
        f.Control<qtui::QtTextBox>("Text1")->SetText("base");
        f.headless.messageBoxAnswer = forms::MessageBoxes::kAnswerYes;
        return f.Control<qtui::QtFileList>("File1")->Model().Count() ==
               static_cast<std::size_t>(count);
    }

    static controls::XpBs& OpenButton(test::ProgramFixture& f) {
        return static_cast<controls::XpBs&>(
            f.Control<qtui::QtControlHost>("buttonopen")->Control());
    }

private slots:
    // After 0.4 s the progress window comes up with the counts, the window's commands show
    // disabled, and Esc stops the run after the file under way: the report tells what was done
    // and what not, and the list holds the lines of the files tried.
    void aLongRunShowsItsProgressAndEscStopsItAfterTheFileUnderWay() {
        constexpr int kDelayMs = 200;
        constexpr int kFiles = 15;
        auto fs = test::SlowFileSystem::Mount({"--delay-ms", std::to_string(kDelayMs)});
        if (!fs.Missing().empty()) {
            QSKIP(fs.Missing().c_str());
        }
        test::ProgramFixture f;
        QVERIFY2(ShowOn(f, fs, kFiles), f.error.c_str());
        auto* toolbar = f.Control<qtui::QtToolbar>("Toolbar1");

        QElapsedTimer clock;
        qint64 shownAt = -1, escAt = -1;
        QString caption;
        bool disabledWhileShown = false;
        int renamedAtEsc = -1;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            qtui::ProgressWindow* progress = ShownProgress();
            if (progress == nullptr || escAt >= 0) {
                return;
            }
            if (shownAt < 0) {
                shownAt = clock.elapsed();
                disabledWhileShown = !toolbar->isEnabled() &&
                                     !f.Main().Widget()->findChild<QMenuBar*>()->isEnabled();
            }
            const int renamed = Renamed(fs.Underneath(), kFiles);
            if (renamed >= 3) {
                caption = progress->findChildren<QLabel*>().value(0)->text();
                renamedAtEsc = renamed;
                escAt = clock.elapsed();
                QTest::keyClick(progress, Qt::Key_Escape);
            }
        });
        watch.start();
        clock.start();
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        const qint64 endedAt = clock.elapsed();
        watch.stop();

        QVERIFY(shownAt >= app::WorkerRun::kShowAfter.count());
        QVERIFY2(escAt >= 0, "Esc was never pressed");
        QVERIFY(disabledWhileShown);
        QVERIFY2(caption.startsWith("Renaming ") && caption.endsWith(" of 15 files"),
                 qPrintable(caption));
        // The file under way, and the list's own rename into place, which is as slow.
        QVERIFY2(endedAt - escAt <= 100 + 2 * kDelayMs,
                 qPrintable(QString::number(endedAt - escAt)));
        const int renamed = Renamed(fs.Underneath(), kFiles);
        QVERIFY(renamed == renamedAtEsc || renamed == renamedAtEsc + 1);
        QCOMPARE(f.messages.size(), std::size_t{1});
        QCOMPARE(f.messages[0], "The run was stopped: renamed " + std::to_string(renamed) +
                                    " of the 15 files "
                                    "listed; " +
                                    std::to_string(kFiles - renamed) +
                                    (kFiles - renamed == 1 ? " was" : " were") + " not tried." +
                                    kNoUndo);
        QCOMPARE(ReadFile(fs.Underneath() + "/files.txt"), Lines(renamed));
        QVERIFY(ShownProgress() == nullptr);
        QVERIFY(toolbar->isEnabled());
        QCOMPARE(f.Control<qtui::QtLabel>("Label1")->Caption(), rename::RenameEngine::kPrompt);
        QVERIFY(OpenButton(f).Enabled());
    }

    // A short run looks as it always did: no progress window and nothing greyed on the way.
    void aShortRunShowsNoProgressWindow() {
        test::ProgramFixture f;
        for (int i = 0; i < 3; ++i) {
            f.folder.Write(OldName(i));
        }
        QVERIFY2(f.ShowMain(), f.error.c_str());
        f.Control<qtui::QtTextBox>("Text1")->SetText("base");
        bool shown = false, greyed = false;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            shown = shown || ShownProgress() != nullptr;
            greyed = greyed || !f.Control<qtui::QtFileList>("File1")->isEnabled();
        });
        watch.start();
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        watch.stop();
        QVERIFY(!shown);
        QVERIFY(!greyed);
        QCOMPARE(f.folder.Read("files.txt"), Lines(3));
        QVERIFY(f.messages.empty());
    }

    // The third rename never returns: Cancel gives the run up after a short wait, the report
    // says the fate of that file is unknown, the list holds the lines gathered and that one's,
    // and the window goes on and can be closed.
    void aRenameThatNeverReturnsIsGivenUpAndTold() {
        constexpr int kFiles = 6;
        auto fs = test::SlowFileSystem::Mount({"--hang-rename-at", "3"});
        if (!fs.Missing().empty()) {
            QSKIP(fs.Missing().c_str());
        }
        test::ProgramFixture f;
        QVERIFY2(ShowOn(f, fs, kFiles), f.error.c_str());
        QElapsedTimer clock;
        qint64 cancelledAt = -1;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            qtui::ProgressWindow* progress = ShownProgress();
            if (progress != nullptr && cancelledAt < 0 && fs.Blocked("rename")) {
                cancelledAt = clock.elapsed();
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            }
        });
        watch.start();
        clock.start();
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        const qint64 endedAt = clock.elapsed();
        watch.stop();

        QVERIFY2(cancelledAt >= 0, "the rename never blocked");
        // Given up after the wait, and not much later: the list is written from a thread that
        // the window waits for no longer than its own bound.
        QVERIFY(endedAt - cancelledAt >= app::WorkerRun::kGiveUpAfter.count());
        QVERIFY(app::WorkerRun::SomeThreadGivenUp());
        QCOMPARE(f.messages.size(), std::size_t{1});
        QCOMPARE(f.messages[0],
                 "The run was stopped: renamed 2 of the 6 files listed; 3 were not tried." +
                     kNoUndo +
                     " The fate of 1 file is unknown: f002.jpg to base2.jpg: the file system did "
                     "not answer. It may have its old name, its new name or both. The list of "
                     "changes is written under the hidden name .nomvex-files.txt, and becomes "
                     "files.txt if the folder answers again before the program ends.");
        // Its rename into place waits behind the blocked rename, in the kernel's lock of the
        // folder.
        QCOMPARE(ReadFile(fs.Underneath() + "/.nomvex-files.txt"), Lines(3));
        QVERIFY(!Exists(fs.Underneath() + "/files.txt"));
        QCOMPARE(f.Control<qtui::QtLabel>("Label1")->Caption(), rename::RenameEngine::kPrompt);

        fs.Release();  // the blocked rename goes on, and so does the list's
        QTRY_VERIFY(Exists(fs.Underneath() + "/files.txt"));
        QCOMPARE(ReadFile(fs.Underneath() + "/files.txt"), Lines(3));
        QTest::qWait(200);  // the run, let go, writes nothing more
        QCOMPARE(ReadFile(fs.Underneath() + "/files.txt"), Lines(3));
        QVERIFY(Exists(fs.Underneath() + "/base2.jpg"));
        f.Main().Widget()->close();
        QCOMPARE(f.ended, 1);
    }

    // The session ends during a run (SIGTERM, as the program takes it): the run stops after the
    // file under way, its list and journal are written, no box waits for anyone, the window
    // closes, and an undo gives every renamed file its name back. On the fixture's own folder,
    // where undo works, with files enough for the run to last.
    void theSessionEndingDuringARunStopsItWritesWhatItDidAndCloses() {
        constexpr int kFiles = 6000;
        test::ProgramFixture f;
        for (int i = 0; i < kFiles; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "g%04d.jpg", i);
            f.folder.Write(name, name);
        }
        QVERIFY2(f.ShowMain(), f.error.c_str());
        f.Control<qtui::QtTextBox>("Text1")->SetText("base");
        bool terminated = false;
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!terminated && f.folder.Exists("base0.jpg")) {
                terminated = true;
                f.program->Terminate();
            }
        });
        watch.start();
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        watch.stop();

        QVERIFY(terminated);
        QCOMPARE(f.ended, 1);
        QVERIFY(f.messages.empty());  // the report went to standard error, not to a box
        QVERIFY(f.headless.messageBoxCalls.empty());
        int renamed = 0;
        std::string lines;
        for (int i = 0; i < kFiles; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "g%04d.jpg", i);
            const std::string newName = "base" + std::to_string(i) + ".jpg";
            if (f.folder.Exists(newName)) {
                ++renamed;
                lines +=
                    std::string(name) + "    <<.. Changed From   To ..>>   " + newName + "\r\n";
            }
        }
        QVERIFY(renamed >= 1);
        QVERIFY2(renamed < kFiles, "the run ended before the session did");
        QCOMPARE(f.folder.Read("files.txt"), lines);

        rename::JournalStore journal = rename::JournalStore::FromEnvironment();
        const int fd = ::open(f.folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const rename::UndoReport undo =
            rename::LastRunUndo(rename::FileCalls::System(), journal, f.folder.Path(), fd).Undo();
        ::close(fd);
        QCOMPARE(undo.UndoneCount(), static_cast<std::size_t>(renamed));
        for (int i = 0; i < kFiles; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "g%04d.jpg", i);
            QVERIFY2(f.folder.Read(name) == name, name);
        }
    }

    // The same for an undo: it stops after the file under way, the files not tried stay to be
    // undone, and the next undo gives them back.
    void theSessionEndingDuringAnUndoStopsItAndTheNextUndoTakesUpTheRest() {
        constexpr int kFiles = 6000;
        test::ProgramFixture f;
        const auto oldName = [](int i) {
            char name[16];
            std::snprintf(name, sizeof name, "g%04d.jpg", i);
            return std::string(name);
        };
        for (int i = 0; i < kFiles; ++i) {
            f.folder.Write(oldName(i), oldName(i));
        }
        QVERIFY2(f.ShowMain(), f.error.c_str());
        f.Control<qtui::QtTextBox>("Text1")->SetText("base");
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(f.folder.Exists("base5999.jpg"));
        QVERIFY(f.messages.empty());

        // The undo goes from the last rename back.
        bool terminated = false;
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!terminated && f.folder.Exists(oldName(kFiles - 1))) {
                terminated = true;
                f.program->Terminate();
            }
        });
        watch.start();
        f.Control<qtui::QtMenu>("mnuundo")->Action()->trigger();
        watch.stop();
        QVERIFY(terminated);
        QCOMPARE(f.ended, 1);
        QVERIFY(f.messages.empty());
        int back = 0;
        for (int i = 0; i < kFiles; ++i) {
            back += f.folder.Exists(oldName(i)) ? 1 : 0;
        }
        QVERIFY(back >= 1);
        QVERIFY2(back < kFiles, "the undo ended before the session did");

        rename::JournalStore journal = rename::JournalStore::FromEnvironment();
        const int fd = ::open(f.folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const rename::UndoReport rest =
            rename::LastRunUndo(rename::FileCalls::System(), journal, f.folder.Path(), fd).Undo();
        ::close(fd);
        QCOMPARE(rest.UndoneCount(), static_cast<std::size_t>(kFiles - back));
        for (int i = 0; i < kFiles; ++i) {
            QVERIFY2(f.folder.Read(oldName(i)) == oldName(i), oldName(i).c_str());
        }
    }
};

QTEST_MAIN(WorkerRunTest)
#include "WorkerRunTest.moc"
