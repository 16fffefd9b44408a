// The drive list following the machine's mounts on Qt's offscreen platform: a tmpfs mounted
// and unmounted by the test shows and goes without the list being opened; a bind mount of a
// folder of it never shows.

#include "platform/qt/controls/QtDriveList.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TempFolder.h"

#include <QTest>

#include <unistd.h>
#include <string>

using namespace nomvex;
using test::ChildProgram;

namespace {

QStringList MountPoints(const qtui::QtDriveList& drives) {
    QStringList points;
    for (int i = 0; i < drives.Count(); ++i) {
        points << QString::fromStdString(drives.VolumeAt(i).mountPoint);
    }
    return points;
}

// A mount made with mount(8) for one test, taken down when it goes, also when the test fails.
class Mount {
public:
    explicit Mount(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "mount");
        const auto made = ChildProgram::Run(arguments);
        if (made.status != 0) {
            m_missing = "mount refused: " + made.err;
        } else {
            m_point = arguments.back();
        }
    }
    ~Mount() { Unmount(); }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    const std::string& Missing() const { return m_missing; }
    bool Unmount() {
        if (m_point.empty()) {
            return true;
        }
        const bool done = ChildProgram::Run({"umount", m_point}).status == 0;
        m_point.clear();
        return done;
    }

private:
    std::string m_point, m_missing;
};

}  // namespace

class QtDriveListTest : public QObject {
    Q_OBJECT

private slots:
    void aMountShowsAndAnUnmountGoesWithoutABindMountEverShowing() {
        if (::geteuid() != 0) {
            QSKIP("mounting needs root");
        }
        test::TempFolder work;
        work.MakeFolder("stick");
        work.MakeFolder("bound");
        const QString stick = QString::fromStdString(work.PathOf("stick"));
        const QString bound = QString::fromStdString(work.PathOf("bound"));
        qtui::QtDriveList drives;
        QVERIFY(!MountPoints(drives).contains(stick));

        Mount tmpfs({"-t", "tmpfs", "-o", "size=1m", "nomvex-test", work.PathOf("stick")});
        if (!tmpfs.Missing().empty()) {
            QSKIP(tmpfs.Missing().c_str());
        }
        QTRY_VERIFY_WITH_TIMEOUT(MountPoints(drives).contains(stick), 1000);
        const int at = static_cast<int>(MountPoints(drives).indexOf(stick));
        QCOMPARE(drives.VolumeAt(at).fileSystem, std::string("tmpfs"));

        // The same file system shown again: a part of it, and the whole.
        work.MakeFolder("stick/photos");
        Mount part({"--bind", work.PathOf("stick") + "/photos", work.PathOf("bound")});
        QVERIFY2(part.Missing().empty(), part.Missing().c_str());
        work.MakeFolder("again");
        Mount whole({"--bind", work.PathOf("stick"), work.PathOf("again")});
        QVERIFY2(whole.Missing().empty(), whole.Missing().c_str());
        // Each mount marks the table: once the list has read the later one, it has seen both.
        work.MakeFolder("marker");
        Mount marker({"-t", "tmpfs", "-o", "size=1m", "nomvex-marker", work.PathOf("marker")});
        QVERIFY2(marker.Missing().empty(), marker.Missing().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(
            MountPoints(drives).contains(QString::fromStdString(work.PathOf("marker"))), 1000);
        QVERIFY(!MountPoints(drives).contains(bound));
        QVERIFY(!MountPoints(drives).contains(QString::fromStdString(work.PathOf("again"))));

        QVERIFY(part.Unmount());
        QVERIFY(whole.Unmount());
        QVERIFY(tmpfs.Unmount());
        QTRY_VERIFY_WITH_TIMEOUT(!MountPoints(drives).contains(stick), 1000);
    }
};

QTEST_MAIN(QtDriveListTest)
#include "QtDriveListTest.moc"
