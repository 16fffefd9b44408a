// The folder and file lists following their folder on real file systems, on Qt's offscreen
// platform: a tmpfs, whose changes inotify reports, and a bindfs mount, which reports nothing
// of what happens in the folder it shows. The changes are made by other processes.

#include "platform/qt/controls/LiveFolderLists.h"
#include "platform/qt/controls/QtFileList.h"
#include "platform/qt/controls/QtFolderList.h"
#include "tests/support/MountedFileSystem.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <unistd.h>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>

using namespace nomvex;
using test::MountedFileSystem;

namespace {

// Runs a shell command in another process and waits for it, the event loop running.
void Shell(const std::string& command) {
    QProcess sh;
    sh.start("sh", {"-c", QString::fromStdString(command)});
    QVERIFY(sh.waitForFinished(30000));
    QCOMPARE(sh.exitCode(), 0);
}

QStringList Files(const qtui::QtFileList& files) {
    QStringList list;
    for (const auto& entry : files.Entries()) {
        list << QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
    }
    return list;
}

QStringList Subfolders(const qtui::QtFolderList& folders) {
    QStringList list;
    for (int i = folders.CurrentFolderRow() + 1; i < folders.Count(); ++i) {
        const std::string& path = folders.Entry(i);
        list << QString::fromStdString(path.substr(path.rfind('/') + 1));
    }
    return list;
}

// A window with a folder list and a file list on a folder, started there as the program's
// lists start in the current folder, and following it.
struct Lists {
    std::string previous;
    QWidget window;
    qtui::QtFolderList* folders = nullptr;
    qtui::QtFileList* files = nullptr;
    qtui::LiveFolderLists* live = nullptr;

    explicit Lists(const std::string& folder) {
        char cwd[PATH_MAX];
        previous = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
        (void)::chdir(folder.c_str());
        auto* layout = new QVBoxLayout(&window);
        folders = new qtui::QtFolderList(&window);
        files = new qtui::QtFileList("*.*", &window, folders->TakeReading());
        layout->addWidget(folders);
        layout->addWidget(files);
        live = new qtui::LiveFolderLists(*folders, *files, window);
        window.resize(300, 400);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    ~Lists() { (void)::chdir(previous.c_str()); }
};

}  // namespace

class LiveFolderListsTest : public QObject {
    Q_OBJECT

private slots:
    void whatAnotherProcessMakesRemovesOrRenamesShowsWithinASecond() {
        const auto fs = MountedFileSystem::Tmpfs(4096);
        if (!fs.Missing().empty()) {
            QSKIP(fs.Missing().c_str());
        }
        Shell("cd " + fs.Path() + " && : > a.txt && : > b.txt && mkdir sub");
        Lists lists(fs.Path());
        QVERIFY(lists.live->Reported());
        QCOMPARE(Files(*lists.files), (QStringList{"a.txt", "b.txt"}));

        Shell("cd " + fs.Path() + " && : > c.txt && rm a.txt && mv b.txt B2.txt && mkdir Sub2");
        QTRY_COMPARE_WITH_TIMEOUT(Files(*lists.files), (QStringList{"B2.txt", "c.txt"}), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(Subfolders(*lists.folders), (QStringList{"sub", "Sub2"}), 1000);

        // Hidden entries are on no list: their coming and going reads nothing.
        QSignalSpy resets(lists.files->model(), &QAbstractItemModel::modelReset);
        Shell("cd " + fs.Path() + " && : > .hidden && mv .hidden .other && rm .other");
        QTest::qWait(3 * qtui::LiveFolderLists::kSettleMs);
        QCOMPARE(resets.count(), 0);
    }

    void whenTheFolderGoesTheListsMoveToTheNearestFolderAboveIt() {
        const auto fs = MountedFileSystem::Tmpfs(4096);
        if (!fs.Missing().empty()) {
            QSKIP(fs.Missing().c_str());
        }
        Shell("cd " + fs.Path() + " && mkdir -p a/b/c && : > a/top.txt && : > a/b/c/in.txt");
        Lists lists(fs.PathOf("a/b/c"));
        QCOMPARE(Files(*lists.files), QStringList{"in.txt"});
        Shell("rm -r " + fs.PathOf("a/b"));
        QTRY_COMPARE_WITH_TIMEOUT(lists.folders->Path(), fs.PathOf("a"), 1000);
        QCOMPARE(lists.files->Path(), fs.PathOf("a"));
        QCOMPARE(Files(*lists.files), QStringList{"top.txt"});
        QCOMPARE(lists.files->ReadError(), 0);

        // Renamed away, as gone: its new name is among the subfolders above.
        Shell("mkdir " + fs.PathOf("a/d") + " && : > " + fs.PathOf("a/d/x.txt"));
        QVERIFY(lists.folders->SetPath(fs.PathOf("a/d")));
        lists.files->SetPath(fs.PathOf("a/d"), lists.folders->TakeReading());
        QCOMPARE(Files(*lists.files), QStringList{"x.txt"});
        Shell("mv " + fs.PathOf("a/d") + " " + fs.PathOf("a/e"));
        QTRY_COMPARE_WITH_TIMEOUT(lists.files->Path(), fs.PathOf("a"), 1000);
        QCOMPARE(Subfolders(*lists.folders), QStringList{"e"});
    }

    void aBurstOfTenThousandCreationsGivesAFewRefreshesASecond() {
        const auto fs = MountedFileSystem::Tmpfs(65536);
        if (!fs.Missing().empty()) {
            QSKIP(fs.Missing().c_str());
        }
        Lists lists(fs.Path());
        QSignalSpy resets(lists.files->model(), &QAbstractItemModel::modelReset);
        QProcess sh;
        QElapsedTimer burst;
        burst.start();
        // Spread over two seconds, in steps of 500, so that it spans several settling times.
        sh.start("sh", {"-c", QString::fromStdString(
                                  "cd " + fs.Path() +
                                  " && i=0 && while [ $i -lt 10000 ]; do : > f$i; i=$((i+1)); "
                                  "if [ $((i % 500)) -eq 0 ]; then sleep 0.1; fi; done")});
        QVERIFY(sh.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(sh.state() == QProcess::NotRunning, 60000);
        const double seconds = static_cast<double>(burst.elapsed()) / 1000.0;
        QTRY_COMPARE_WITH_TIMEOUT(lists.files->ListCount(), std::size_t{10000}, 5000);
        // One refresh for each settling time the burst spans, and one for its tail.
        const double most = 2 + seconds * 1000.0 / qtui::LiveFolderLists::kSettleMs;
        QVERIFY2(
            resets.count() <= most,
            qPrintable(QString("%1 refreshes over a %2 s burst").arg(resets.count()).arg(seconds)));
        // Quiet again: no more refreshes, and none waiting.
        const auto settled = resets.count();
        QTest::qWait(3 * qtui::LiveFolderLists::kSettleMs);
        QCOMPARE(resets.count(), settled);
    }

    void theSelectionAndTheTopRowStayThroughARefresh() {
        const auto fs = MountedFileSystem::Tmpfs(4096);
        if (!fs.Missing().empty()) {
            QSKIP(fs.Missing().c_str());
        }
        Shell("cd " + fs.Path() + " && for i in $(seq 100 299); do : > f$i; done && mkdir d1 d2");
        Lists lists(fs.Path());
        auto* files = lists.files;
        files->SetListIndex(150);                                                          // f250
        files->scrollTo(files->model()->index(100, 0), QAbstractItemView::PositionAtTop);  // f200
        QCOMPARE(files->indexAt(QPoint(0, 0)).row(), 100);
        const int folderRow = lists.folders->Count() - 1;  // d2
        lists.folders->setCurrentRow(folderRow);

        // Entries before the selection and the top row move both down by two.
        Shell("cd " + fs.Path() + " && : > a1 && : > a2 && : > z9 && mkdir d0");
        QTRY_COMPARE_WITH_TIMEOUT(files->ListCount(), std::size_t{203}, 1000);
        QCOMPARE(files->FileName(), std::string("f250"));
        QCOMPARE(files->ListIndex(), 152);
        QCOMPARE(files->indexAt(QPoint(0, 0)).row(), 102);
        QCOMPARE(lists.folders->Entry(lists.folders->currentRow()), fs.PathOf("d2"));

        // The selected entry gone, nothing is selected; the top row stays.
        Shell("rm " + fs.PathOf("f250"));
        QTRY_COMPARE_WITH_TIMEOUT(files->ListCount(), std::size_t{202}, 1000);
        QCOMPARE(files->ListIndex(), -1);
        QCOMPARE(files->indexAt(QPoint(0, 0)).row(), 102);
    }

    void whereNothingIsReportedActivationAndF5ReadTheFolderAgain() {
        const auto fs = MountedFileSystem::Bindfs();
        if (!fs.Missing().empty()) {
            QSKIP(fs.Missing().c_str());
        }
        Shell("cd " + fs.Underneath() + " && : > a.txt");
        Lists lists(fs.Path());
        QVERIFY(!lists.live->Reported());
        QVERIFY(QTest::qWaitForWindowActive(&lists.window));
        QCOMPARE(Files(*lists.files), QStringList{"a.txt"});

        // Made on the far side of the mount: inotify on the mount hears nothing of it.
        Shell("cd " + fs.Underneath() + " && : > b.txt && mkdir sub");
        QTest::qWait(3 * qtui::LiveFolderLists::kSettleMs);
        QCOMPARE(Files(*lists.files), QStringList{"a.txt"});

        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(Files(*lists.files), QStringList{"a.txt"});
        lists.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&lists.window));
        QCOMPARE(Files(*lists.files), (QStringList{"a.txt", "b.txt"}));
        QCOMPARE(Subfolders(*lists.folders), QStringList{"sub"});

        Shell("rm " + fs.Underneath() + "/a.txt");
        QTest::keyClick(lists.files, Qt::Key_F5);
        QCOMPARE(Files(*lists.files), QStringList{"b.txt"});
    }

    // A folder whose file system stopped answering is read by nothing the window does by
    // itself, until the lists go to another folder.
    void aFolderLeftUnreadIsReadAgainOnlyOnceTheListsLeaveIt() {
        const auto fs = MountedFileSystem::Bindfs();
        if (!fs.Missing().empty()) {
            QSKIP(fs.Missing().c_str());
        }
        Shell("cd " + fs.Underneath() + " && : > a.txt && mkdir sub");
        Lists lists(fs.Path());
        QVERIFY(QTest::qWaitForWindowActive(&lists.window));
        lists.live->LeaveUnread();
        Shell("cd " + fs.Underneath() + " && : > b.txt");

        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        lists.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&lists.window));
        QTest::keyClick(lists.files, Qt::Key_F5);
        QCOMPARE(Files(*lists.files), QStringList{"a.txt"});

        QVERIFY(lists.folders->SetPath(fs.Path() + "/sub"));
        lists.files->SetPath(lists.folders->Path(), lists.folders->TakeReading());
        QVERIFY(lists.folders->SetPath(fs.Path()));
        lists.files->SetPath(lists.folders->Path(), lists.folders->TakeReading());
        Shell("cd " + fs.Underneath() + " && : > c.txt");
        QTest::keyClick(lists.files, Qt::Key_F5);
        QCOMPARE(Files(*lists.files), (QStringList{"a.txt", "b.txt", "c.txt"}));
    }

    void whileHeldChangesAreDroppedAndOneWaitingBeforeComesAfter() {
        const auto fs = MountedFileSystem::Tmpfs(4096);
        if (!fs.Missing().empty()) {
            QSKIP(fs.Missing().c_str());
        }
        Lists lists(fs.Path());
        QVERIFY(QTest::qWaitForWindowActive(&lists.window));
        QSignalSpy resets(lists.files->model(), &QAbstractItemModel::modelReset);
        lists.live->Hold();
        lists.live->Hold();
        Shell("cd " + fs.Path() + " && : > ours.txt");
        QTest::keyClick(lists.files, Qt::Key_F5);
        lists.live->Resume();
        QTest::qWait(3 * qtui::LiveFolderLists::kSettleMs);
        QCOMPARE(resets.count(), 0);  // still held once
        lists.live->Resume();
        QTest::qWait(3 * qtui::LiveFolderLists::kSettleMs);
        QCOMPARE(resets.count(), 0);  // what the holder did, it refreshes itself

        // A change that came before the hold is not lost to it.
        Shell("cd " + fs.Path() + " && : > theirs.txt");
        QTest::qWait(qtui::LiveFolderLists::kSettleMs / 5);  // seen; its refresh waits
        lists.live->Hold();
        QTest::qWait(3 * qtui::LiveFolderLists::kSettleMs);
        QCOMPARE(resets.count(), 0);
        lists.live->Resume();
        QTRY_COMPARE_WITH_TIMEOUT(Files(*lists.files), (QStringList{"ours.txt", "theirs.txt"}),
                                  1000);
    }
};

QTEST_MAIN(LiveFolderListsTest)
#include "LiveFolderListsTest.moc"
