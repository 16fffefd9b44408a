// The main window on Qt's offscreen platform: its Load steps, the lists kept in step, the
// rename command from each of its places, "Open File", help, the web item, the about window,
// unloading, and a drive or folder that cannot be read.

#include "tests/app/ProgramFixture.h"

#include "app/WebAddress.h"
#include "base/OwnedFd.h"
#include "controls/button/XpBs.h"
#include "platform/forms/services/HelpEngine.h"
#include "platform/qt/controls/LiveFolderLists.h"
#include "platform/qt/controls/QtComboBox.h"
#include "platform/qt/controls/QtDriveList.h"
#include "platform/qt/controls/QtFileList.h"
#include "platform/qt/controls/QtFolderList.h"
#include "platform/qt/controls/QtLabel.h"
#include "platform/qt/controls/QtMenu.h"
#include "platform/qt/controls/QtTextBox.h"
#include "platform/qt/controls/QtToolbar.h"
#include "platform/qt/hosting/HostedControls.h"
#include "platform/qt/hosting/QtControlHost.h"
#include "rename/HeadlessRenameWindow.h"
#include "rename/RenameEngine.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/MountedFileSystem.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace nomvex;
using forms::HelpEngine;

namespace {

// Keeps the list's own order, so a comparison with a QStringList checks the sorting as well as the
// names.
QStringList Entries(const qtui::QtFileList& files) {
    QStringList list;
    for (const auto& entry : files.Entries()) {
        // The length is passed along, so the conversion does not depend on a terminating null
        // after the name.
        list << QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
    }
    return list;
}

// The folder list's row that opens a path; -1 when none does.
int RowOf(const qtui::QtFolderList& folders, const std::string& path) {
    // Goes through every row without stopping at a match, so if two rows opened the same path the
    // last one would be returned. Callers check for -1 before they use the row as an index.
    int row = -1;
    for (int i = 0; i < folders.Count(); ++i) {
        if (folders.Entry(i) == path) {
            row = i;
        }
    }
    return row;
}

// The control that has the keyboard focus: the widget itself or the one it is part of.
QString Focused(const qtui::QtForm& form) {
    // Climbs from the focused widget through its parents until the form knows one by its name. The
    // pointer is compared as well as the name, so an inner widget that merely carries some name is
    // passed over in favour of the control around it. Without a focused widget, or with one
    // outside the form, the result is empty.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (form.FindObject(w->objectName().toStdString()) == w) {
            return w->objectName();
        }
    }
    return {};
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and each builds its own ProgramFixture, so
// no window, folder or recorded call is carried from one test to the next. The static helpers
// stand outside the slots section and so are not run as tests. A failing QVERIFY or QCOMPARE
// returns from the function it stands in; inside a lambda that is the lambda, not the test, which
// is why several tests also check a flag that the lambda sets.
class MainWindowTest : public QObject {
    Q_OBJECT

    static controls::XpBs& OpenButton(test::ProgramFixture& f) {
        // The cast is unchecked and the host is used without a null test, so the main window must
        // have a hosted control named buttonopen and it must be an XpBs.
        return static_cast<controls::XpBs&>(qtui::FindHosted(f.Main(), "buttonopen")->Control());
    }

    static void ClickOpen(test::ProgramFixture& f) {
        // Clicks the hosting widget through Qt's mouse events instead of calling the control, so
        // the click is subject to the enabled state.
        // openFileStartsTheEditorOnTheListOfTheFolderShownNow relies on that when it clicks the
        // disabled button.
        QWidget* button = qtui::FindHosted(f.Main(), "buttonopen");
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

private slots:
    // The five names probe the starting pattern *.jpg: b.JPG must match whatever its case, c.jpeg
    // and d.txt must not match, and .e.jpg has the right ending but is left out as a hidden file.
    // That leaves a.jpg and b.JPG.
    void loadsItsSettingsAndStartsOnStarJpgInTheCurrentFolder() {
        test::ProgramFixture f;
        for (const char* name : {"b.JPG", "a.jpg", "c.jpeg", "d.txt", ".e.jpg"}) {
            f.folder.Write(name);
        }
        // The files are written before this call because the lists read the folder while the
        // window loads; f.error carries the reason when loading fails.
        QVERIFY2(f.ShowMain(), f.error.c_str());
        QWidget* window = f.Main().Widget();
        QCOMPARE(window->windowTitle(), QStringLiteral("Nomvex Pro v1 By Tarnwick"));
        // At 15 twips to the pixel, 6375 / 15 = 425 and 5385 / 15 = 359.
        QCOMPARE(f.Main().Client()->size(), QSize(425, 359));  // 6375 x 5385 twips
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        // The program's icon, in the sizes a window shows.
        QCOMPARE(window->windowIcon().availableSizes(),
                 (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));

        // InitHelp, with the main window's handle, before anything else asked help.
        QCOMPARE(f.program->Main()->Help().HelpOwnerHwnd(), f.Main().Handle());
        // The owner handle is set without any request to the help service, so the record of help
        // calls must still be empty here.
        QVERIFY(f.headless.helpCalls.empty());

        auto* patterns = f.Control<qtui::QtComboBox>("Combo1");
        QStringList items;
        for (int i = 0; i < patterns->ListCount(); ++i) {
            items << QString::fromStdString(patterns->List(i));
        }
        QCOMPARE(items, (QStringList{"*.Jpg", "*.Bmp", "*.Gif", "*.Exe", "*.Bat", "*.com", "*.Asp",
                                     "*.Htm", "*.Html", "*.Mp3", "*.Wav", "*.Wma", "*.*"}));
        // The text starts as *.jpg in small letters while the first item of the list is spelled
        // *.Jpg; QCOMPARE tells the two apart, so both spellings are fixed by this test.
        QCOMPARE(patterns->Text(), std::string("*.jpg"));

        auto* files = f.Control<qtui::QtFileList>("File1");
        QCOMPARE(files->Path(), f.folder.Path());
        QCOMPARE(files->Pattern(), std::string("*.jpg"));
        QCOMPARE(Entries(*files), (QStringList{"a.jpg", "b.JPG"}));
        QCOMPARE(f.Control<qtui::QtFolderList>("Dir1")->Path(), f.folder.Path());
        // The fixture offers its temporary folder as a drive, so the drive shown and the folder
        // shown are the same path at the start.
        QCOMPARE(f.Control<qtui::QtDriveList>("Drive1")->Drive(), f.folder.Path());

        // No list offered yet.
        QCOMPARE(f.Control<qtui::QtLabel>("Label1")->Caption(), std::string());
        QVERIFY(!OpenButton(f).Enabled());
    }

    void theTabOrderStartsInThePatternBox() {
        test::ProgramFixture f;
        QVERIFY2(f.ShowMain(), f.error.c_str());
        // Until the window is active QApplication::focusWidget() is null, and the key clicks below
        // would have no widget to go to.
        QVERIFY(QTest::qWaitForWindowActive(f.Main().Widget()));
        QCOMPARE(Focused(f.Main()), QStringLiteral("Combo1"));
        // The Open File button is disabled until a run: Tab passes over it.
        QStringList order;
        // Six presses for six stops: the sixth must come back to Combo1, which shows that the
        // order is a closed ring and not just that five controls follow each other.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << Focused(f.Main());
        }
        QCOMPARE(order, (QStringList{"Drive1", "Toolbar1", "Text1", "File1", "Dir1", "Combo1"}));
        // Enabled by hand instead of by a run, so that nothing else in the window changes. The
        // button's place turns out to be between Dir1 and Combo1, where the round above went
        // straight on.
        OpenButton(f).SetEnabled(true);
        f.Control<QWidget>("Dir1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(Focused(f.Main()), QStringLiteral("buttonopen"));
    }

    void everyEditOfThePatternIsAppliedAtOnce() {
        test::ProgramFixture f;
        for (const char* name : {"a.jpg", "b.jpeg", "c.png", "files.txt"}) {
            f.folder.Write(name);
        }
        QVERIFY2(f.ShowMain(), f.error.c_str());
        auto* patterns = f.Control<qtui::QtComboBox>("Combo1");
        auto* files = f.Control<qtui::QtFileList>("File1");
        // Emptying the box first makes the typed characters the whole pattern; typed after the
        // starting text they would be added to *.jpg.
        patterns->lineEdit()->selectAll();
        QTest::keyClick(patterns->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(patterns->lineEdit(), "*.jp");
        // The pattern has to match the whole name: *.jp matches neither a.jpg nor b.jpeg, and one
        // more character, giving *.jp*, matches both. The list is compared straight after the
        // keys, with no Return and no change of focus between.
        QCOMPARE(Entries(*files), QStringList());  // a pattern in its own right
        QTest::keyClicks(patterns->lineEdit(), "*");
        QCOMPARE(Entries(*files), (QStringList{"a.jpg", "b.jpeg"}));

        // A pick from the list: *.* lists every file, the change list of a run too.
        patterns->showPopup();
        // End goes to the last of the items, which is *.*, and Return picks it.
        QTest::keyClick(patterns->view(), Qt::Key_End);
        QTest::keyClick(patterns->view(), Qt::Key_Return);
        QCOMPARE(patterns->Text(), std::string("*.*"));
        QCOMPARE(Entries(*files), (QStringList{"a.jpg", "b.jpeg", "c.png", "files.txt"}));
    }

    void theListsFollowTheDriveAndTheFolder() {
        test::ProgramFixture f;
        f.folder.Write("album/x.jpg");
        f.otherDrive.Write("y.jpg");
        f.otherDrive.Write("docs/z.jpg");
        QVERIFY2(f.ShowMain(), f.error.c_str());
        auto* drives = f.Control<qtui::QtDriveList>("Drive1");
        auto* folders = f.Control<qtui::QtFolderList>("Dir1");
        auto* files = f.Control<qtui::QtFileList>("File1");

        // A relative path is taken from the folder shown, so album becomes the album folder inside
        // the fixture's folder. The file list is not told directly; it has to follow the folder
        // list.
        QVERIFY(folders->SetPath("album"));
        QCOMPARE(files->Path(), f.folder.PathOf("album"));
        QCOMPARE(Entries(*files), QStringList{"x.jpg"});

        // A pick in the drive list moves the folder list to the drive, and the file list
        // with it.
        drives->showPopup();
        // One step down from the fixture's folder is the second drive, otherDrive. The folder list
        // was in album at this point, so the pick must replace that path too.
        QTest::keyClick(drives->view(), Qt::Key_Down);
        QTest::keyClick(drives->view(), Qt::Key_Return);
        QCOMPARE(drives->Drive(), f.otherDrive.Path());
        QCOMPARE(folders->Path(), f.otherDrive.Path());
        QCOMPARE(files->Path(), f.otherDrive.Path());
        QCOMPARE(Entries(*files), QStringList{"y.jpg"});

        // A double click on a folder opens it.
        const int row = RowOf(*folders, f.otherDrive.PathOf("docs"));
        // With -1 the index below would be invalid and have no rectangle to double click.
        QVERIFY(row >= 0);
        const QRect place = folders->visualRect(folders->model()->index(row, 0));
        QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, place.center());
        QCOMPARE(files->Path(), f.otherDrive.PathOf("docs"));
        QCOMPARE(Entries(*files), QStringList{"z.jpg"});
        QVERIFY(f.messages.empty());
    }

    // The folder is opened once for both lists, as the window is made and at each refresh
    // of the lists that follow it on disk; a run's own changes add no refresh of their own.
    void theListsReadTheFolderOnceAndFollowItOnDisk() {
        test::ProgramFixture f;
        f.folder.Write("a.jpg");
        f.folder.MakeFolder("sub");
        // Every opening of the folder itself, whoever opens it. Its readings are watched too,
        // only so that two openings in a row are not merged into one event.
        const base::OwnedFd<> opens(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        // The descriptor is non-blocking, so the reading loop below ends when the queue is empty
        // instead of waiting for the next event.
        QVERIFY(opens.IsOpen());
        // The watch is set before the window is shown, because the opening made while it loads is
        // the first one to be counted.
        QVERIFY(::inotify_add_watch(opens.Get(), f.folder.Path().c_str(), IN_OPEN | IN_ACCESS) >=
                0);
        // Empties the event queue and returns how many times the folder was opened since the
        // previous call. Each call therefore starts a new count, and a call whose result is thrown
        // away just clears what came before.
        const auto openings = [&] {
            int count = 0;
            alignas(inotify_event) char buffer[4096];
            ssize_t got = 0;
            // Ends on 0 as well as on -1; the usual end is -1 with nothing left to read.
            while ((got = ::read(opens.Get(), buffer, sizeof buffer)) > 0) {
                for (ssize_t at = 0; at < got;) {
                    inotify_event event;
                    // Only the fixed header is copied out of the byte buffer. Its len gives the
                    // size of the name that follows, padding included, so header plus len leads to
                    // the next event. An event for the watched folder itself carries no name and
                    // has len 0.
                    std::memcpy(&event, buffer + at, sizeof event);
                    at += static_cast<ssize_t>(sizeof event + event.len);
                    // The folder, not an entry of it.
                    count += event.len == 0 && (event.mask & IN_OPEN) ? 1 : 0;
                }
            }
            return count;
        };
        QVERIFY2(f.ShowMain(), f.error.c_str());
        // Two separate readings, one for the files and one for the folders, would give 2 here.
        QCOMPARE(openings(), 1);
        auto* files = f.Control<qtui::QtFileList>("File1");
        auto* folders = f.Control<qtui::QtFolderList>("Dir1");
        QCOMPARE(Entries(*files), QStringList{"a.jpg"});

        // Made by another program; each refresh opens the folder once.
        QSignalSpy refreshes(files->model(), &QAbstractItemModel::modelReset);
        // Run waits for the shell, so status 0 means that both the file and the folder exist
        // before the lists are watched for them. As another process made them, the window can
        // learn of them only from the disk.
        QCOMPARE(test::ChildProgram::Run(
                     {"sh", "-c", "cd " + f.folder.Path() + " && : > b.jpg && mkdir sub2"})
                     .status,
                 0);
        // The refresh comes from the event loop some time after the change, so the check is
        // repeated for up to a second instead of made once.
        QTRY_COMPARE_WITH_TIMEOUT(Entries(*files), (QStringList{"a.jpg", "b.jpg"}), 1000);
        // sub2 must not only appear but stand in the last row, after album and sub.
        QTRY_COMPARE_WITH_TIMEOUT(RowOf(*folders, f.folder.PathOf("sub2")), folders->Count() - 1,
                                  1000);
        QVERIFY(refreshes.count() >= 1);
        // How many refreshes there are is left open: the two changes may be gathered into one or
        // arrive as two. What must hold is one opening for each refresh, for example 2 openings
        // for 2 refreshes, not 4.
        QCOMPARE(openings(), refreshes.count());

        // F5 reads it at once, before any change could have been gathered.
        f.folder.Write("c.jpg");
        // The next comparison has no waiting in it, so c.jpg can be in the list only if the key
        // itself caused the reading.
        QTest::keyClick(f.Main().Widget(), Qt::Key_F5);
        QCOMPARE(Entries(*files), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
        // Writing c.jpg also changed the folder on disk. Three settle times let any refresh still
        // due from that pass before the run's resets are counted; otherwise it could be taken for
        // one of the run's own.
        QTest::qWait(3 * qtui::LiveFolderLists::kSettleMs);
        (void)openings();

        // A spy made now starts at zero, so it holds just the resets from the run onwards.
        QSignalSpy resets(files->model(), &QAbstractItemModel::modelReset);
        f.Control<qtui::QtTextBox>("Text1")->SetText("run");
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(Entries(*files), (QStringList{"run0.jpg", "run1.jpg", "run2.jpg"}));
        // The run may reset the model as often as it needs to. The count is taken when the key
        // click returns and compared after three more settle times, so a late refresh caused by
        // the run's own renames would show as a higher number.
        const auto afterRun = resets.count();
        QTest::qWait(3 * qtui::LiveFolderLists::kSettleMs);
        QCOMPARE(resets.count(), afterRun);
        QVERIFY(f.messages.empty());
    }

    void aDriveOrFolderThatCannotBeReadIsToldAndTheListsStay() {
        test::ProgramFixture f;
        f.folder.Write("a.jpg");
        QVERIFY2(f.ShowMain(), f.error.c_str());
        auto* drives = f.Control<qtui::QtDriveList>("Drive1");
        auto* folders = f.Control<qtui::QtFolderList>("Dir1");
        auto* files = f.Control<qtui::QtFileList>("File1");
        // Checks all three paths and the contents of the file list together, because a failed
        // change must leave none of the lists on the new place while the others are still on the
        // old one.
        const auto stayed = [&] {
            return drives->Drive() == f.folder.Path() && folders->Path() == f.folder.Path() &&
                   files->Path() == f.folder.Path() && Entries(*files) == QStringList{"a.jpg"};
        };

        // A drive whose folder is not there.
        drives->showPopup();
        // End goes to the last drive offered, whose folder no-such-drive does not exist.
        QTest::keyClick(drives->view(), Qt::Key_End);
        QTest::keyClick(drives->view(), Qt::Key_Return);
        QCOMPARE(f.messages.size(), std::size_t{1});
        QVERIFY2(f.messages[0].find(f.folder.PathOf("no-such-drive")) != std::string::npos &&
                     f.messages[0].find("No such file or directory") != std::string::npos,
                 f.messages[0].c_str());
        QVERIFY(stayed());

        // A folder that went after the folder list showed it.
        const int row = RowOf(*folders, f.folder.PathOf("album"));
        QVERIFY(row >= 0);
        // Removed only after its row was looked up, so the folder list still shows a folder that
        // the disk no longer has. rmdir needs it to be empty, which the fixture's album is here.
        QCOMPARE(::rmdir(f.folder.PathOf("album").c_str()), 0);
        folders->setCurrentRow(row);
        QTest::keyClick(folders, Qt::Key_Return);
        QCOMPARE(f.messages.size(), std::size_t{2});
        QVERIFY2(f.messages[1].find(f.folder.PathOf("album")) != std::string::npos,
                 f.messages[1].c_str());
        QVERIFY(stayed());

        // A folder that can be entered but not read: here because no file can be opened
        // at all (the process's limit of open files is reached), which no permission
        // stands against, not even root's.
        f.folder.MakeFolder("sub");
        // The limit belongs to the whole process, so the old value is kept to be put back for the
        // tests that follow.
        rlimit before{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
        // dup returns the lowest free descriptor number, and it is closed again at once. The limit
        // is one above the highest number allowed, so setting it to this number leaves none: if
        // dup gives 12, then 0 to 11 are in use, a limit of 12 forbids 12, and the next open
        // fails.
        int highest = ::dup(0);
        QVERIFY(highest >= 0);
        ::close(highest);
        rlimit tight = before;
        tight.rlim_cur = static_cast<rlim_t>(highest);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        // The result is kept in a variable and checked after the limit is back. A QVERIFY placed
        // before that would leave the test on failure with the process still unable to open a
        // file.
        const bool moved = folders->SetPath(f.folder.PathOf("sub"));
        ::setrlimit(RLIMIT_NOFILE, &before);
        // The folder list accepts the move, since the folder can be entered; it is the reading
        // that fails. So SetPath returns true here, and yet the three lists must end on the old
        // folder again.
        QVERIFY(moved);
        QCOMPARE(f.messages.size(), std::size_t{3});
        QVERIFY2(f.messages[2].find("Too many open files") != std::string::npos,
                 f.messages[2].c_str());
        QCOMPARE(folders->Path(), f.folder.Path());
        QCOMPARE(files->Path(), f.folder.Path());
        QCOMPARE(drives->Drive(), f.folder.Path());
        // With the limit lifted the file list can read again, and a fresh reading must still give
        // the old folder with a.jpg in it.
        files->Refresh();
        QVERIFY(stayed());
    }

    void renamesFromTheMenuTheShortcutAndTheFirstToolbarButton() {
        test::ProgramFixture f;
        QVERIFY2(f.ShowMain(), f.error.c_str());
        auto* files = f.Control<qtui::QtFileList>("File1");
        auto* prompt = f.Control<qtui::QtLabel>("Label1");
        auto* baseName = f.Control<qtui::QtTextBox>("Text1");
        // Each way uses the real trigger: the menu's action, the shortcut sent to the window, and
        // a click on the toolbar's button, which are numbered from 1.
        const std::function<void()> ways[] = {
            [&] { f.Control<qtui::QtMenu>("mnurename")->Action()->trigger(); },
            [&] { QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier); },
            [&] {
                auto* toolbar = f.Control<qtui::QtToolbar>("Toolbar1");
                QTest::mouseClick(toolbar->ButtonWidget(1), Qt::LeftButton);
            },
        };
        int run = 0;
        for (const auto& way : ways) {
            // Written in the opposite order to their names, so that the result shows the sorting:
            // IMG_0001.JPG must get number 0 although it was made last.
            f.folder.Write("IMG_0002.JPG");
            f.folder.Write("IMG_0001.JPG");
            files->Refresh();
            // A base name of its own for each way, run0_, run1_ and run2_, so files or a change
            // list left by the way before cannot pass for this one's result.
            const std::string base = "run" + std::to_string(run++) + "_";
            baseName->SetText(base);
            way();
            QCOMPARE(Entries(*files), (QStringList{QString::fromStdString(base + "0.JPG"),
                                                   QString::fromStdString(base + "1.JPG")}));
            // The whole text is compared, not just searched. files.txt stays in the folder from
            // one way to the next, so this also shows that a run replaces the list instead of
            // adding to it.
            QCOMPARE(f.folder.Read("files.txt"),
                     "IMG_0001.JPG    <<.. Changed From   To ..>>   " + base + "0.JPG\r\n" +
                         "IMG_0002.JPG    <<.. Changed From   To ..>>   " + base + "1.JPG\r\n");
            QCOMPARE(prompt->Caption(), std::string("See a list of the renamed files?"));
            QVERIFY(OpenButton(f).Enabled());
            // These three lists must be usable again once the run has ended.
            QVERIFY(files->isEnabled());
            QVERIFY(f.Control<QWidget>("Dir1")->isEnabled());
            QVERIFY(f.Control<QWidget>("Drive1")->isEnabled());
            // Back to no list offered, for the next way.
            OpenButton(f).SetEnabled(false);
            prompt->SetCaption("");
            // Removes what the file list shows, which under *.jpg is the renamed pictures and not
            // files.txt, so the next way starts with its own two pictures.
            for (const auto& name : files->Entries()) {
                std::remove(f.folder.PathOf(name).c_str());
            }
        }
    }

    // What another program did in the folder after the list showed it: the run renames what
    // the folder holds once it has the folder's lock, and the list shows the result.
    void aRunRenamesWhatTheFolderHoldsNowNotWhatTheListShowed() {
        // Each file's content is its original name without the ending, which lets the test follow
        // files through renames. On disk the run finds 0.jpg, b.jpg and c.jpg, the last being the
        // former a.jpg, so base0, base1 and base2 must hold 0, b and a. Working from the list's
        // stale a.jpg and b.jpg would give another result.
        test::ProgramFixture f;
        f.folder.Write("a.jpg", "a");
        f.folder.Write("b.jpg", "b");
        QVERIFY2(f.ShowMain(), f.error.c_str());
        auto* files = f.Control<qtui::QtFileList>("File1");
        QCOMPARE(Entries(*files), (QStringList{"a.jpg", "b.jpg"}));
        QVERIFY(std::rename(f.folder.PathOf("a.jpg").c_str(), f.folder.PathOf("c.jpg").c_str()) ==
                0);
        f.folder.Write("0.jpg", "0");
        f.Control<qtui::QtTextBox>("Text1")->SetText("base");
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(Entries(*files), (QStringList{"base0.jpg", "base1.jpg", "base2.jpg"}));
        QCOMPARE(f.folder.Read("base0.jpg"), std::string("0"));
        QCOMPARE(f.folder.Read("base1.jpg"), std::string("b"));
        QCOMPARE(f.folder.Read("base2.jpg"), std::string("a"));
        QVERIFY(f.messages.empty());
    }

    // The run blocks the window: a second press waits in the queue until the run ends. Each
    // case puts its second press there while the run reads the folder, and the window must
    // drop it: twelve files renamed again would be met in the order base0, base1, base10, ...
    void aPressThatArrivesDuringARunStartsNoOtherRun() {
        // The first press goes through QTest and starts the run at once; the repeat only queues
        // its events, which is how input arrives while the window is blocked.
        struct Case {
            const char* title;
            std::function<void(test::ProgramFixture&)> press;   // the first, as the user does
            std::function<void(test::ProgramFixture&)> repeat;  // posted during the run
        };
        // Posted events are delivered later by the event loop, and the queue owns and deletes
        // them. The text \x12 is the control character of Ctrl+R: R is the 18th letter, and 18 is
        // hexadecimal 12.
        const auto ctrlR = [](test::ProgramFixture& f) {
            QCoreApplication::postEvent(
                f.Main().Widget(),
                new QKeyEvent(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier, "\x12"));
            QCoreApplication::postEvent(
                f.Main().Widget(),
                new QKeyEvent(QEvent::KeyRelease, Qt::Key_R, Qt::ControlModifier, "\x12"));
        };
        // Qt reports a double click as press, release, double click, release, so the four events
        // are queued in that order.
        const auto clickFirstButton = [](test::ProgramFixture& f) {
            QWidget* button = f.Control<qtui::QtToolbar>("Toolbar1")->ButtonWidget(1);
            const QPointF at = QRectF(button->rect()).center();
            const QPointF global = button->mapToGlobal(at);
            for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
                // The buttons held are those after the event: on a release the left button is
                // already up, on the other two types it is down.
                const Qt::MouseButtons held =
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
                QCoreApplication::postEvent(
                    button,
                    new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
            }
        };
        const Case cases[] = {
            {"two Ctrl+R in one burst",
             [](test::ProgramFixture& f) {
                 QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
             },
             ctrlR},
            {"a double click on the first toolbar button",
             [](test::ProgramFixture& f) {
                 QTest::mouseClick(f.Control<qtui::QtToolbar>("Toolbar1")->ButtonWidget(1),
                                   Qt::LeftButton);
             },
             clickFirstButton},
            {"the menu item, then Ctrl+R",
             [](test::ProgramFixture& f) {
                 f.Control<qtui::QtMenu>("mnurename")->Action()->trigger();
             },
             ctrlR},
        };
        for (const auto& c : cases) {
            test::ProgramFixture f;
            std::string expected;
            // Twelve files, because up to ten the sorted order of the new names is also their
            // number order. With twelve, base10.jpg sorts before base2.jpg, so a second run would
            // number it 2.
            for (int i = 0; i < 12; ++i) {
                char name[16];
                std::snprintf(name, sizeof name, "IMG_%02d.jpg", i);
                f.folder.Write(name);
                expected += std::string(name) + "    <<.. Changed From   To ..>>   base" +
                            std::to_string(i) + ".jpg\r\n";
            }
            QVERIFY2(f.ShowMain(), f.error.c_str());
            QVERIFY(QTest::qWaitForWindowActive(f.Main().Widget()));
            auto* files = f.Control<qtui::QtFileList>("File1");
            f.Control<qtui::QtTextBox>("Text1")->SetText("base");
            // The file list's model is reset when the run reads the folder, which gives a moment
            // inside the run at which to queue the second press. The flag keeps later resets from
            // queuing more.
            bool posted = false;
            const auto connection =
                QObject::connect(files->model(), &QAbstractItemModel::modelReset, files, [&] {
                    if (!posted) {
                        posted = true;
                        c.repeat(f);
                    }
                });
            c.press(f);
            // The connection must go before the next run, whose resets are not meant to reach this
            // lambda.
            QObject::disconnect(connection);
            // Without this a case whose repeat was never queued would pass although it had tested
            // nothing.
            QVERIFY2(posted, c.title);
            QTest::qWait(50);  // the window's own event loop, where a queued press would run
            // A second run would have written its own list, with names starting with base on the
            // left side, so the text for IMG_00.jpg to IMG_11.jpg shows that there was just one.
            QVERIFY2(f.folder.Read("files.txt") == expected, c.title);
            QVERIFY2(f.messages.empty(), c.title);

            // Input after the run is the window's again.
            f.Control<qtui::QtTextBox>("Text1")->SetText("next");
            // The numbers start at 0, so next11.jpg is the twelfth file: the later press is
            // accepted and its run goes through the whole folder.
            QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
            QVERIFY2(f.folder.Names().count("next11.jpg") == 1, c.title);
        }
    }

    // A close that comes while a run lasts waits for its end, and then closes the window.
    void aCloseDuringARunClosesTheWindowAfterIt() {
        test::ProgramFixture f;
        f.folder.Write("a.jpg");
        QVERIFY2(f.ShowMain(), f.error.c_str());
        auto* files = f.Control<qtui::QtFileList>("File1");
        f.Control<qtui::QtTextBox>("Text1")->SetText("base");
        bool renamedAtClose = false;
        bool posted = false;
        // This handler takes the place of the one set before, so it has to count the end itself
        // for f.ended to be of use. It looks at the folder at the very moment the program ends,
        // which tells whether the renames and the change list were finished by then.
        f.program->OnEnd = [&] {
            ++f.ended;
            renamedAtClose = f.folder.Exists("base0.jpg") && f.folder.Exists("files.txt");
        };
        QObject::connect(files->model(), &QAbstractItemModel::modelReset, files, [&] {
            if (!posted) {
                posted = true;
                // Queued while the run is reading the folder, before anything has been renamed; if
                // the window closed at once, base0.jpg would not exist yet when OnEnd runs.
                QCoreApplication::postEvent(f.Main().Widget(), new QCloseEvent);
            }
        });
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(posted);
        // The close may be handled only when the event loop runs again after the key click, so the
        // check is repeated until it has been.
        QTRY_COMPARE(f.ended, 1);
        QVERIFY(renamedAtClose);
        QVERIFY(!f.Main().IsLoaded());
    }

    // bindfs under a daemon name the program does not know: a FUSE mount where nothing is
    // enforced, so the window asks before each folder's first run.
    void onAShareThatEnforcesNothingTheWindowAsksOncePerFolder() {
        // Declared before the fixture and so destroyed after it: the window that shows the share
        // is gone before the mount's object is.
        const auto share = test::MountedFileSystem::Bindfs("nomvex-unknown");
        if (!share.Missing().empty()) {
            // rfind with position 0 tests for a prefix. A reason that starts with FAILED makes the
            // test fail; any other reason skips it, as on a machine where the mount cannot be had.
            QVERIFY2(share.Missing().rfind("FAILED", 0) != 0, share.Missing().c_str());
            QSKIP(share.Missing().c_str());
        }
        test::ProgramFixture f;
        QVERIFY2(f.ShowMain(), f.error.c_str());
        auto* files = f.Control<qtui::QtFileList>("File1");
        QVERIFY(f.Control<qtui::QtFolderList>("Dir1")->SetPath(share.Path()));
        QCOMPARE(files->Path(), share.Path());
        // Makes an empty file on the share itself; the fixture's Write works on its own temporary
        // folder.
        const auto write = [&](const char* name) {
            FILE* file = std::fopen(share.PathOf(name).c_str(), "w");
            QVERIFY(file != nullptr);
            std::fclose(file);
        };
        write("a.jpg");
        files->Refresh();
        f.Control<qtui::QtTextBox>("Text1")->SetText("trip");
        // A reference to the growing record, so the sizes checked below are running totals: 1
        // after the refusal, 2 after the agreement, and still 2 after the last run.
        const auto& asked = f.headless.messageBoxCalls;

        f.headless.messageBoxAnswer = forms::MessageBoxes::kAnswerNo;
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(asked.size(), std::size_t{1});
        QCOMPARE(asked[0].buttons, forms::MessageBoxes::kYesNo);
        QCOMPARE(asked[0].icon, forms::MessageBoxes::kQuestion);
        QVERIFY2(asked[0].text.find("fuse.nomvex-unknown") != std::string::npos,
                 asked[0].text.c_str());
        QVERIFY2(asked[0].text.find("A single user alone on the share loses nothing either "
                                    "way") != std::string::npos,
                 asked[0].text.c_str());
        // A refusal must leave no trace: the name is unchanged, no change list is written, and no
        // report follows.
        QCOMPARE(Entries(*files), (QStringList{"a.jpg"}));
        QVERIFY(!std::filesystem::exists(share.PathOf("files.txt")));
        QVERIFY(f.messages.empty());

        f.headless.messageBoxAnswer = forms::MessageBoxes::kAnswerYes;
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        // The earlier No was not remembered, so the same folder is asked about again; only a Yes
        // settles it.
        QCOMPARE(asked.size(), std::size_t{2});
        QCOMPARE(Entries(*files), (QStringList{"trip0.jpg"}));

        // Agreed for this folder: the next run asks nothing.
        write("b.jpg");
        files->Refresh();
        f.Control<qtui::QtTextBox>("Text1")->SetText("again");
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(asked.size(), std::size_t{2});
        // trip0.jpg from the run before is renamed along with b.jpg. Sorted, b.jpg comes first and
        // becomes again0.jpg.
        QCOMPARE(Entries(*files), (QStringList{"again0.jpg", "again1.jpg"}));
        QVERIFY(f.messages.empty());
    }

    void openFileStartsTheEditorOnTheListOfTheFolderShownNow() {
        test::ProgramFixture f;
        f.folder.Write("a.jpg");
        f.folder.Write("album/b.jpg");
        QVERIFY2(f.ShowMain(), f.error.c_str());
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(OpenButton(f).Enabled());
        // The run was made in the folder above. The path of the list is therefore worked out when
        // the button is clicked, from the folder shown then, and not kept from the run: it is
        // album/files.txt, although no run took place in album.
        QVERIFY(f.Control<qtui::QtFolderList>("Dir1")->SetPath("album"));
        ClickOpen(f);
        const auto& calls = f.headless.programs.Calls();
        QCOMPARE(calls.size(), std::size_t{1});
        QCOMPARE(calls[0].argv,
                 (std::vector<std::string>{"xdg-open", f.folder.PathOf("album/files.txt")}));
        // One click uses up the offer: the button is disabled and the prompt is emptied, whether
        // or not the editor starts.
        QVERIFY(!OpenButton(f).Enabled());
        QCOMPARE(f.Control<qtui::QtLabel>("Label1")->Caption(), std::string());
        // A disabled button takes no click.
        ClickOpen(f);
        QCOMPARE(calls.size(), std::size_t{1});

        // An editor that cannot be started is told in a message of the main window.
        QVERIFY(f.messages.empty());
        // The test delivers the outcome of the first start itself, after the click has long
        // returned. So the window must still turn a late failure into a message, and the message
        // must name the list that was to be opened.
        f.headless.programs.Finish(0, {forms::StartOutcome::Kind::Failed, 3});
        QCOMPARE(f.messages.size(), std::size_t{1});
        QVERIFY2(f.messages[0].find("files.txt") != std::string::npos, f.messages[0].c_str());
    }

    void helpAndTheWebItemGoWhereTheMenuSays() {
        test::ProgramFixture f;
        QVERIFY2(f.ShowMain(), f.error.c_str());
        const forms::WindowHandle owner = f.Main().Handle();
        const std::string book = f.program->Main()->Help().HelpFilePath();
        // /NOMVEX.HLP has 11 characters. Checking for more than 10 first keeps the unsigned size()
        // - 11 from wrapping round on a shorter path.
        QVERIFY(book.size() > 10 && book.substr(book.size() - 11) == "/NOMVEX.HLP");

        QTest::keyClick(f.Main().Widget(), Qt::Key_F1);
        QTest::keyClick(f.Main().Widget(), Qt::Key_F2);
        QTest::mouseClick(f.Control<qtui::QtToolbar>("Toolbar1")->ButtonWidget(2), Qt::LeftButton);
        const auto& calls = f.headless.helpCalls;
        // F1 asks for a search, while F2 and the second toolbar button both ask for the contents:
        // three calls from three inputs, in that order.
        QCOMPARE(calls.size(), std::size_t{3});
        QCOMPARE(calls[0].command, HelpEngine::kPartialKey);
        QCOMPARE(calls[0].data, HelpEngine::Data(std::string()));
        QCOMPARE(calls[1].command, HelpEngine::kContents);
        QCOMPARE(calls[2].command, HelpEngine::kContents);
        for (const auto& call : calls) {
            QCOMPARE(call.owner, owner);
            QCOMPARE(call.file, book);
        }

        QTest::keyClick(f.Main().Widget(), Qt::Key_F12);
        QCOMPARE(f.headless.shellCalls.size(), std::size_t{1});
        QCOMPARE(f.headless.shellCalls[0].target, std::string(app::kWebAddress));
        // Whatever pointer was shown while the address was opened, the default one must be in
        // place afterwards.
        QCOMPARE(f.headless.Get(), forms::ScreenPointer::kDefault);
    }

    void theMenusCaptionsAndShortcuts() {
        test::ProgramFixture f;
        QVERIFY2(f.ShowMain(), f.error.c_str());
        const struct {
            const char* name;
            const char* caption;
            QKeySequence keys;
        } items[] = {
            {"mnufile", "&File", {}},
            {"mnuexit", "Exit The Program", QKeySequence(Qt::CTRL | Qt::Key_E)},
            {"Mnuedit", "&Edit", {}},
            {"mnurename", "Rename All Files In Selected Folder",
             QKeySequence(Qt::CTRL | Qt::Key_R)},
            {"mnuundo", "&Undo Last Rename", QKeySequence(Qt::CTRL | Qt::Key_Z)},
            {"mnuhelp", "&Help", {}},
            {"mnusearch", "Search", QKeySequence(Qt::Key_F1)},
            {"mnucontents", "Contents", QKeySequence(Qt::Key_F2)},
            {"mnuline", "-", {}},
            {"mnuweb", "Tarnwick on the Web", QKeySequence(Qt::Key_F12)},
            {"mnuline2", "-", {}},
            {"mnuaboutnomvexpro", "About Nomvex Pro", QKeySequence(Qt::Key_F4)},
        };
        // Finds each item by its name, whose spelling counts: Mnuedit has a capital letter, the
        // others have none. The null check comes first because the following lines use the
        // pointer.
        for (const auto& item : items) {
            auto* menu = f.Control<qtui::QtMenu>(item.name);
            QVERIFY2(menu, item.name);
            QCOMPARE(menu->Caption(), std::string(item.caption));
            QCOMPARE(menu->Shortcut(), item.keys);
            // A caption of a single dash makes the item a separator, and no other caption may.
            QCOMPARE(menu->IsSeparator(), std::string(item.caption) == "-");
        }
        // The menu bar and each menu hold their items in this order, the undo item right
        // after the rename item and nothing else moved.
        const auto actionsOf = [&](std::initializer_list<const char*> names) {
            QList<QAction*> actions;
            for (const char* name : names) {
                actions << f.Control<qtui::QtMenu>(name)->Action();
            }
            return actions;
        };
        // The lists of actions are compared as pointers and as a whole, so a missing item, an
        // extra one or two that changed places all fail.
        QCOMPARE(f.Main().Widget()->findChild<QMenuBar*>()->actions(),
                 actionsOf({"mnufile", "Mnuedit", "mnuhelp"}));
        QCOMPARE(f.Control<qtui::QtMenu>("mnufile")->Items()->actions(), actionsOf({"mnuexit"}));
        QCOMPARE(f.Control<qtui::QtMenu>("Mnuedit")->Items()->actions(),
                 actionsOf({"mnurename", "mnuundo"}));
        QCOMPARE(f.Control<qtui::QtMenu>("mnuhelp")->Items()->actions(),
                 actionsOf({"mnusearch", "mnucontents", "mnuline", "mnuweb", "mnuline2",
                            "mnuaboutnomvexpro"}));
        const auto* toolbar = f.Control<qtui::QtToolbar>("Toolbar1");
        QCOMPARE(toolbar->ButtonCount(), 3);
        const char* tips[] = {"Rename all files in selected folder", "Open help file",
                              "Exit program"};
        // Buttons are numbered from 1 and the array of tips from 0, hence i - 1.
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(toolbar->Button(i)->toolTip(), QString::fromLatin1(tips[i - 1]));
            QVERIFY(toolbar->Button(i)->text().isEmpty());
            QVERIFY(!toolbar->Button(i)->icon().isNull());
        }
        QCOMPARE(toolbar->iconSize(), QSize(32, 32));
        // 570 twips at 15 to the pixel are 38 pixels.
        QCOMPARE(toolbar->height(), 38);  // 570 twips
    }

    void theUndoItemFollowsTheFolderThatTheFileListShows() {
        test::ProgramFixture f;
        f.folder.Write("a.jpg");
        QVERIFY2(f.ShowMain(), f.error.c_str());
        auto* undo = f.Control<qtui::QtMenu>("mnuundo");
        auto* drives = f.Control<qtui::QtDriveList>("Drive1");
        auto* folders = f.Control<qtui::QtFolderList>("Dir1");
        auto* patterns = f.Control<qtui::QtComboBox>("Combo1");
        f.Control<qtui::QtTextBox>("Text1")->SetText("trip");
        QVERIFY(!undo->Enabled());

        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(f.folder.Names(), (std::set<std::string>{"album", "files.txt", "trip0.jpg"}));
        QVERIFY(undo->Enabled());
        // The run is kept in the user's state folder.
        QVERIFY(!std::filesystem::is_empty(f.state.JournalPath()));

        // The same item is switched off and on again by moving between folders, first through the
        // folder list and then through the drive list, because its state belongs to the folder
        // shown and not to the session.
        QVERIFY(folders->SetPath("album"));  // a folder without a run
        QVERIFY(!undo->Enabled());
        QVERIFY(folders->SetPath(f.folder.Path()));
        QVERIFY(undo->Enabled());
        QVERIFY(drives->SetDrive(f.otherDrive.Path()));
        QCOMPARE(f.Control<qtui::QtFileList>("File1")->Path(), f.otherDrive.Path());
        QVERIFY(!undo->Enabled());
        QVERIFY(drives->SetDrive(f.folder.Path()));
        QVERIFY(undo->Enabled());

        // Another program undoes the run, then renames again; the window sees each the next
        // time it reads its file list or opens the Edit menu.
        rename::HeadlessRenameWindow terminal(f.folder.Path(), "*.jpg", "walk");
        // A second engine over a window without a display, working on the same folder. It finds
        // the run that the main window made, so the two share the kept runs and not just the
        // files.
        rename::RenameEngine other(terminal, f.headless.programs);
        QVERIFY(other.UndoLastRename().Done());
        QVERIFY(undo->Enabled());  // nothing has asked yet
        patterns->lineEdit()->end(false);
        // The added star turns the pattern into *.jpg*, which makes the window read its file list
        // again. That reading is what updates the undo item; the pattern itself does not matter.
        QTest::keyClicks(patterns->lineEdit(), "*");
        QVERIFY(!undo->Enabled());
        // The second window's list dates from before the undo gave a.jpg its name back, so it is
        // read again before that window renames.
        terminal.Files().Refresh();
        other.RenameAllFiles();
        QCOMPARE(f.folder.Names(), (std::set<std::string>{"album", "files.txt", "walk0.jpg"}));
        QVERIFY(!undo->Enabled());
        // Alt+E is the mnemonic of the caption &Edit. Opening the menu must be enough to bring its
        // undo item up to date, without a new reading of the file list.
        QTest::keyClick(f.Main().Widget(), Qt::Key_E, Qt::AltModifier);
        QMenu* edit = f.Control<qtui::QtMenu>("Mnuedit")->Items();
        QTRY_VERIFY(edit->isVisible());
        QVERIFY(undo->Enabled());
        edit->close();

        // After the window's own undo, that run is done with.
        undo->Action()->trigger();
        // The run undone here was made by the other engine: a.jpg became walk0.jpg there and gets
        // its name back from this window.
        QCOMPARE(f.folder.Names(), (std::set<std::string>{"album", "files.txt", "a.jpg"}));
        QVERIFY(!undo->Enabled());
        QVERIFY(f.messages.empty());
    }

    // Ctrl+Z in the base-name box and in the pattern box undoes their typing and leaves the
    // run alone; with the focus anywhere else it undoes the run, and the window is left as
    // after a run.
    void ctrlZUndoesTheBoxesTypingThereAndTheRunElsewhere() {
        test::ProgramFixture f;
        f.folder.Write("IMG_0002.JPG");
        f.folder.Write("IMG_0001.JPG");
        QVERIFY2(f.ShowMain(), f.error.c_str());
        QVERIFY(QTest::qWaitForWindowActive(f.Main().Widget()));
        auto* files = f.Control<qtui::QtFileList>("File1");
        auto* baseName = f.Control<qtui::QtTextBox>("Text1");
        auto* patterns = f.Control<qtui::QtComboBox>("Combo1");
        auto* undo = f.Control<qtui::QtMenu>("mnuundo");
        // The key goes to the focused widget and not to the window, because the question is which
        // of the two takes Ctrl+Z: the box that has the focus or the menu's shortcut.
        const auto ctrlZ = [] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        };
        // Tells whether the focus really arrived; otherwise a key sent to another control could
        // make a case pass for the wrong reason.
        const auto focus = [&](const char* name) {
            f.Control<QWidget>(name)->setFocus();
            return Focused(f.Main()) == QString::fromLatin1(name);
        };
        baseName->SetText("trip");
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        const std::set<std::string> renamed = {"album", "files.txt", "trip0.JPG", "trip1.JPG"};
        QCOMPARE(f.folder.Names(), renamed);
        // Kept to show later that undoing the typing did not touch the change list, which an undo
        // of the run would have rewritten.
        const std::string runList = f.folder.Read("files.txt");
        ClickOpen(f);  // the offer goes, so that the undo's own shows
        QVERIFY(!OpenButton(f).Enabled());
        QVERIFY(undo->Enabled());

        // The two boxes reach their line edit differently: the text box is one itself, the combo
        // box contains one. The function in each entry hides that from the loop.
        const struct {
            const char* box;
            std::function<QLineEdit*()> edit;
            std::string before;
        } boxes[] = {
            {"Text1", [&] { return static_cast<QLineEdit*>(baseName); }, "trip"},
            {"Combo1", [&] { return patterns->lineEdit(); }, "*.jpg"},
        };
        for (const auto& box : boxes) {
            QVERIFY2(focus(box.box), box.box);
            // Puts the cursor at the end without selecting anything, so that x is added and not
            // typed over the text: trip becomes tripx, and one Ctrl+Z must give trip again.
            box.edit()->end(false);
            QTest::keyClicks(QApplication::focusWidget(), "x");
            QCOMPARE(box.edit()->text().toStdString(), box.before + "x");
            ctrlZ();
            QCOMPARE(box.edit()->text().toStdString(), box.before);
            QCOMPARE(f.folder.Names(), renamed);
            QVERIFY(undo->Enabled());
        }
        // While the pattern box held *.jpgx nothing could match, so this also shows that taking
        // back the typing applied the old pattern again.
        QCOMPARE(Entries(*files), (QStringList{"trip0.JPG", "trip1.JPG"}));
        QCOMPARE(f.folder.Read("files.txt"), runList);

        // The file list has no typing to undo, so the same key now reaches the menu's shortcut.
        QVERIFY(focus("File1"));
        ctrlZ();
        QCOMPARE(f.folder.Names(),
                 (std::set<std::string>{"album", "files.txt", "IMG_0001.JPG", "IMG_0002.JPG"}));
        QCOMPARE(Entries(*files), (QStringList{"IMG_0001.JPG", "IMG_0002.JPG"}));
        // The list of the undo: last rename first, from the new name back to the old.
        QCOMPARE(f.folder.Read("files.txt"),
                 std::string("trip1.JPG    <<.. Changed From   To ..>>   IMG_0002.JPG\r\n"
                             "trip0.JPG    <<.. Changed From   To ..>>   IMG_0001.JPG\r\n"));
        QCOMPARE(f.Control<qtui::QtLabel>("Label1")->Caption(),
                 std::string("See a list of the renamed files?"));
        QVERIFY(OpenButton(f).Enabled());
        for (const char* list : {"File1", "Dir1", "Drive1"}) {
            QVERIFY2(f.Control<QWidget>(list)->isEnabled(), list);
        }
        QVERIFY(f.messages.empty());
        QVERIFY(!undo->Enabled());
        // Once undone, Ctrl+Z does nothing.
        ctrlZ();
        QCOMPARE(Entries(*files), (QStringList{"IMG_0001.JPG", "IMG_0002.JPG"}));
        QVERIFY(f.messages.empty());
    }

    // From the menu, with the focus in the base-name box: the files that can go back do, and
    // the report names the others.
    void theMenuItemUndoesFromAnywhereAndTellsWhatStayed() {
        // Sorted by name, the run maps IMG_0001 to trip0, IMG_0002 to trip1 and IMG_0003 to trip2.
        // One file is then left to go back, one is lost and one is blocked, which gives the three
        // numbers in the report.
        test::ProgramFixture f;
        for (const char* name : {"IMG_0003.JPG", "IMG_0001.JPG", "IMG_0002.JPG"}) {
            f.folder.Write(name);
        }
        QVERIFY2(f.ShowMain(), f.error.c_str());
        auto* baseName = f.Control<qtui::QtTextBox>("Text1");
        baseName->SetText("trip");
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(f.folder.Names(), (std::set<std::string>{"album", "files.txt", "trip0.JPG",
                                                          "trip1.JPG", "trip2.JPG"}));
        // With trip1.JPG gone there is nothing to give the old name back to, so the report counts
        // it as kept for good.
        QCOMPARE(::unlink(f.folder.PathOf("trip1.JPG").c_str()), 0);
        // This takes the old name of trip2.JPG. The undo must not overwrite the new file, which is
        // why its content is read back below.
        f.folder.Write("IMG_0003.JPG", "a new file under an old name");

        baseName->setFocus();
        f.Control<qtui::QtMenu>("mnuundo")->Action()->trigger();
        QCOMPARE(f.folder.Names(), (std::set<std::string>{"album", "files.txt", "IMG_0001.JPG",
                                                          "IMG_0003.JPG", "trip2.JPG"}));
        QCOMPARE(f.folder.Read("IMG_0003.JPG"), std::string("a new file under an old name"));
        QCOMPARE(f.messages, (std::vector<std::string>{
                                 "Undid 1 of the 3 renames of the last run. 1 file kept its new "
                                 "name: trip1.JPG to IMG_0002.JPG: the file is no longer there. 1 "
                                 "file could not go back for now: trip2.JPG to IMG_0003.JPG: its "
                                 "old name is taken; a later undo tries it again."}));
        // The list of the undo holds just the rename that was made; the lost file and the blocked
        // one are told in the message instead.
        QCOMPARE(f.folder.Read("files.txt"),
                 std::string("trip0.JPG    <<.. Changed From   To ..>>   IMG_0001.JPG\r\n"));
        QCOMPARE(Entries(*f.Control<qtui::QtFileList>("File1")),
                 (QStringList{"IMG_0001.JPG", "IMG_0003.JPG", "trip2.JPG"}));
        QCOMPARE(f.Control<qtui::QtLabel>("Label1")->Caption(),
                 std::string("See a list of the renamed files?"));
        QVERIFY(OpenButton(f).Enabled());
        // The pending file is tried again by the next undo.
        QVERIFY(f.Control<qtui::QtMenu>("mnuundo")->Enabled());
    }

    // Without a test's hooks the reports are message boxes of the service, owned by the main
    // window; the one that offers the earlier run has its button.
    void theReportsAreBoxesOfTheMainWindowThroughTheService() {
        test::ProgramFixture f;
        f.folder.Write("a.jpg", "a");
        f.folder.Write("b.jpg", "b");
        QVERIFY2(f.ShowMain(), f.error.c_str());
        // Removes the fixture's hook, which otherwise collects the reports in f.messages, so that
        // they take the way through the message box service.
        f.program->Main()->OnMessage = nullptr;
        auto* baseName = f.Control<qtui::QtTextBox>("Text1");
        baseName->SetText("trip");
        // After two runs a.jpg has gone through trip0.jpg to walk0.jpg and b.jpg through trip1.jpg
        // to walk1.jpg. The foreign trip1.jpg written next blocks walk1.jpg in the newer run and
        // is not the run's own file in the older one.
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        baseName->SetText("walk");
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        f.folder.Write("trip1.jpg", "another program's");
        const auto& boxes = f.headless.messageBoxCalls;
        QVERIFY(boxes.empty());
        // The service gives this same answer to each box. On the first it presses the extra button
        // and leads to the earlier run; the second box has no such button, so the undo ends there.
        f.headless.messageBoxAnswer = forms::MessageBoxes::kAnswerExtra;

        f.Control<qtui::QtMenu>("mnuundo")->Action()->trigger();
        QCOMPARE(boxes.size(), std::size_t{2});
        // Checked before the loop, since two handles of 0 would be equal as well and prove nothing
        // about the owner.
        QVERIFY(f.Main().Handle() != 0);
        for (const auto& box : boxes) {
            QCOMPARE(box.owner, f.Main().Handle());
            QCOMPARE(box.title, std::string("Nomvex Pro"));
            QCOMPARE(box.buttons, forms::MessageBoxes::kOk);
            QCOMPARE(box.icon, forms::MessageBoxes::kExclamation);
        }
        QVERIFY2(boxes[0].text.rfind("Undid 1 of the 2 renames of the last run.", 0) == 0,
                 boxes[0].text.c_str());
        QCOMPARE(boxes[0].extraButton, std::string("Undo Earlier Run"));
        QVERIFY2(boxes[1].text.rfind("Undid 1 of the 2 renames of the 2nd last run", 0) == 0,
                 boxes[1].text.c_str());
        QCOMPARE(boxes[1].extraButton, std::string());
        // a.jpg went back through both runs. walk1.jpg is still waiting for its old name, and
        // trip1.jpg is the other program's file, left as it was.
        QCOMPARE(f.folder.Names(),
                 (std::set<std::string>{"album", "files.txt", "a.jpg", "trip1.jpg", "walk1.jpg"}));
    }

    // Pending files of the last run hold back the run before, until the report's button
    // "Undo Earlier Run" goes on to it.
    void theReportOfAPendingFileOffersTheEarlierRun() {
        test::ProgramFixture f;
        f.folder.Write("a.jpg", "a");
        f.folder.Write("b.jpg", "b");
        QVERIFY2(f.ShowMain(), f.error.c_str());
        auto* baseName = f.Control<qtui::QtTextBox>("Text1");
        baseName->SetText("trip");
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        baseName->SetText("walk");
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(f.folder.Names(),
                 (std::set<std::string>{"album", "files.txt", "walk0.jpg", "walk1.jpg"}));
        f.folder.Write("trip1.jpg", "another program's");
        std::vector<std::string> asked;
        bool answer = false;
        // Takes the place of the box with the extra button: it records the text and returns the
        // current value of answer, where true means going on to the earlier run.
        f.program->Main()->OnAskUndoEarlier = [&](std::string_view text) {
            asked.emplace_back(text);
            return answer;
        };
        auto* undo = f.Control<qtui::QtMenu>("mnuundo");
        const std::string blocked =
            "Undid 1 of the 2 renames of the last run. 1 file could not go back for now: "
            "walk1.jpg to trip1.jpg: its old name is taken; a later undo tries it again. The runs "
            "before wait until then, or until an undo skips pending files.";

        // With answer false the undo stops after the last run: walk0.jpg is trip0.jpg again,
        // walk1.jpg is pending, and the earlier run is untouched.
        undo->Action()->trigger();  // the box closed with OK
        QCOMPARE(asked, (std::vector<std::string>{blocked}));
        QCOMPARE(f.folder.Names(), (std::set<std::string>{"album", "files.txt", "trip0.jpg",
                                                          "trip1.jpg", "walk1.jpg"}));
        answer = true;
        // The last run is tried again first, and as walk1.jpg is still blocked the question comes
        // a second time. Now the undo goes on, and trip0.jpg becomes a.jpg.
        undo->Action()->trigger();
        QCOMPARE(asked.size(), std::size_t{2});
        QCOMPARE(f.folder.Names(),
                 (std::set<std::string>{"album", "files.txt", "a.jpg", "trip1.jpg", "walk1.jpg"}));
        // The reports that asked went to the other hook, so the one message here is that of the
        // earlier run. trip1.jpg is refused for good because the file now under that name is not
        // the one the run renamed.
        QCOMPARE(f.messages, (std::vector<std::string>{
                                 "Undid 1 of the 2 renames of the 2nd last run, passing over 1 "
                                 "later run with pending files. 1 file kept its new name: "
                                 "trip1.jpg to b.jpg: another file has that name now."}));
        QCOMPARE(Entries(*f.Control<qtui::QtFileList>("File1")),
                 (QStringList{"a.jpg", "trip1.jpg", "walk1.jpg"}));
        QVERIFY(undo->Enabled());  // walk1.jpg is still pending
    }

    void aJournalThatCannotBeWrittenIsToldAndTheRunGoesOn() {
        test::ProgramFixture f;
        f.folder.Write("a.jpg");
        QVERIFY2(f.ShowMain(), f.error.c_str());
        // A file where the journal's folder would go.
        {
            // A plain file under the name that the journal needs for a folder makes creating that
            // folder fail for any user, which missing permissions would not do for root.
            std::FILE* blocker = std::fopen((f.state.Path() + "/nomvex").c_str(), "w");
            QVERIFY(blocker);
            std::fclose(blocker);
        }
        f.Control<qtui::QtTextBox>("Text1")->SetText("trip");
        QTest::keyClick(f.Main().Widget(), Qt::Key_R, Qt::ControlModifier);
        // The rename itself must not depend on the journal: it is done and listed, and only the
        // chance to undo it is lost.
        QCOMPARE(f.folder.Names(), (std::set<std::string>{"album", "files.txt", "trip0.jpg"}));
        QCOMPARE(f.messages.size(), std::size_t{1});
        // The start and the end of the message are checked apart, because the system's own error
        // text stands between them.
        QVERIFY2(f.messages[0].rfind("Renamed 1 of the 1 file listed. The journal for undo could "
                                     "not be written: ",
                                     0) == 0 &&
                     f.messages[0].find("; this run cannot be undone.") != std::string::npos,
                 f.messages[0].c_str());
        // A run without a journal must not be offered for undoing.
        QVERIFY(!f.Control<qtui::QtMenu>("mnuundo")->Enabled());
        QCOMPARE(f.Control<qtui::QtLabel>("Label1")->Caption(),
                 std::string("See a list of the renamed files?"));
    }

    void theAboutWindowIsModalOverTheMainWindow() {
        test::ProgramFixture f;
        QVERIFY2(f.ShowMain(), f.error.c_str());
        qtui::QtForm& about = f.program->About()->Form();
        bool sawIt = false;
        // Has to be queued before F4 is pressed: that key click does not return while the about
        // window is open, so this lambda runs from the event loop inside it, and its last step
        // closes the window to let the test go on.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(about.IsVisible());
            // Set once the window has been seen, so that the test fails if the lambda never got
            // that far.
            sawIt = true;
            QCOMPARE(QApplication::activeModalWidget(), about.Widget());
            QCOMPARE(about.Widget()->windowHandle()->transientParent(),
                     f.Main().Widget()->windowHandle());
            QCOMPARE(about.Widget()->windowTitle(), QStringLiteral(" About Nomvex Pro"));
            // The main window takes no shortcut meanwhile.
            QTest::keyClick(f.Main().Widget(), Qt::Key_F1);
            QVERIFY(f.headless.helpCalls.empty());
            QWidget* exit = qtui::FindHosted(about, "Command2");
            QTest::mouseClick(exit, Qt::LeftButton, {}, exit->rect().center());
        });
        QTest::keyClick(f.Main().Widget(), Qt::Key_F4);  // returns once it is closed
        QVERIFY(sawIt);
        QVERIFY(!about.IsLoaded());
        // The main window gets the input back, and takes its shortcuts again.
        QTRY_COMPARE(QApplication::activeWindow(), f.Main().Widget());
        QTest::keyClick(f.Main().Widget(), Qt::Key_F1);
        // Exactly one call: the F1 sent while the about window was open must not have been kept
        // and acted on afterwards.
        QCOMPARE(f.headless.helpCalls.size(), std::size_t{1});

        // Shown again from the menu, it starts afresh; its close box closes it too.
        bool fresh = false;
        // Two showings work together here. This one checks the text as loaded, then changes the
        // caption and closes with the close box; the next one must not find the changed caption,
        // which shows that closing unloads the window instead of hiding it.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(about.IsVisible());
            fresh = about.Find<qtui::QtLabel>("Label3")->Caption() ==
                    "Tarnwick\nNomvex Pro\n" + std::string(app::kWebAddress);
            about.Find<qtui::QtLabel>("Label3")->SetCaption("changed");
            about.Widget()->close();
        });
        f.Control<qtui::QtMenu>("mnuaboutnomvexpro")->Action()->trigger();
        QVERIFY(fresh);
        QVERIFY(!about.IsLoaded());
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(about.IsVisible());
            fresh = about.Find<qtui::QtLabel>("Label3")->Caption() != "changed";
            about.Widget()->close();
        });
        f.Control<qtui::QtMenu>("mnuaboutnomvexpro")->Action()->trigger();
        QVERIFY(fresh);
        QTRY_COMPARE(QApplication::activeWindow(), f.Main().Widget());
    }

    void everyWayOutQuitsHelpAndEndsTheProgram() {
        const std::function<void(test::ProgramFixture&)> ways[] = {
            [](test::ProgramFixture& f) {
                QTest::keyClick(f.Main().Widget(), Qt::Key_E, Qt::ControlModifier);
            },
            [](test::ProgramFixture& f) {
                QTest::mouseClick(f.Control<qtui::QtToolbar>("Toolbar1")->ButtonWidget(3),
                                  Qt::LeftButton);
            },
            [](test::ProgramFixture& f) { f.Main().Widget()->close(); },
        };
        // Each way ends the program, so each needs a fixture of its own.
        for (const auto& way : ways) {
            test::ProgramFixture f;
            QVERIFY2(f.ShowMain(), f.error.c_str());
            // Read before the way out is taken, because the window is unloaded afterwards and the
            // quit call has to be compared with the handle it had.
            const forms::WindowHandle owner = f.Main().Handle();
            way(f);
            QVERIFY(!f.Main().IsLoaded());
            QCOMPARE(f.ended, 1);
            // Help was not used in this test, and still each way out must send the quit command,
            // once and with the same owner and book as any other help call.
            QCOMPARE(f.headless.helpCalls.size(), std::size_t{1});
            const auto& quit = f.headless.helpCalls[0];
            QCOMPARE(quit.command, HelpEngine::kQuit);
            QCOMPARE(quit.owner, owner);
            QCOMPARE(quit.file, f.program->Main()->Help().HelpFilePath());
        }
    }
};

// Supplies main, which creates the application object and runs the slots in the order they are
// declared. The moc file is included after it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
