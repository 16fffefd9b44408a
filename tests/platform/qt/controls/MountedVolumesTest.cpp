/*
 * Checks how the mount table becomes a list of volumes, how a path finds its volume, and how
 * labels and display text are made. Most cases work on a fixed table or a temporary folder, so
 * they give the same result on every machine. The last one reads the real mounts and checks only
 * what holds for any of them.
 */
#include "platform/qt/controls/MountedVolumes.h"

#include "tests/support/TempFolder.h"

#include <QTest>

using namespace nomvex;

// A mountinfo of a desktop machine: the root and a home partition, a USB stick whose mount
// point holds a space, a tmpfs, the kernel's own file systems, a mount point mounted over
// again, and a line that is not one.
constexpr const char* kMountInfo =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro\n"
    "23 22 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "24 22 0:22 / /sys rw,nosuid shared:2 - sysfs sysfs rw\n"
    "25 24 0:23 / /sys/fs/cgroup rw shared:9 - cgroup2 cgroup2 rw\n"
    "26 22 0:5 / /dev rw,nosuid shared:3 - devtmpfs udev rw,size=8000k\n"
    "27 26 0:24 / /dev/pts rw shared:4 - devpts devpts rw,gid=5\n"
    "28 22 8:3 / /home rw,relatime shared:30 - ext4 /dev/sda3 rw\n"
    "29 22 0:30 / /tmp rw shared:31 - tmpfs tmpfs rw\n"
    "30 22 8:17 / /media/ann/MY\\040STICK rw shared:40 - vfat /dev/sdb1 rw\n"
    "31 22 0:40 / /mnt/data rw shared:41 - ext4 /dev/sdc1 rw\n"
    "32 31 0:41 / /mnt/data rw shared:42 - xfs /dev/sdd1 rw\n"
    "33 22 0:42 / /run/user/1000/gvfs rw shared:43 - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "not a mount line\n";

class MountedVolumesTest : public QObject {
    Q_OBJECT

private slots:
    void leavesOutPseudoFileSystemsAndKeepsTheLatestMount() {
        const auto volumes = qtui::ParseMountInfo(kMountInfo);
        QStringList points;
        for (const auto& v : volumes) {
            points << QString::fromStdString(v.mountPoint);
        }
        // The volumes come sorted by mount point, not in table order: /tmp stands before the stick
        // in the table but last here. The tmpfs is kept, the \040 in the stick's path is read as a
        // space, and /mnt/data appears once though it has two lines.
        QCOMPARE(points, (QStringList{"/", "/home", "/media/ann/MY STICK", "/mnt/data", "/tmp"}));
        // The fixed indexes rely on the comparison above, which ends the test if the list differs.
        QCOMPARE(volumes[3].fileSystem, std::string("xfs"));  // mounted over the ext4
        QCOMPARE(volumes[3].device, std::string("/dev/sdd1"));
        QCOMPARE(volumes[2].device, std::string("/dev/sdb1"));
    }

    void theVolumeHoldingAPathIsTheDeepestMountPoint() {
        const auto volumes = qtui::ParseMountInfo(kMountInfo);
        const auto holding = [&](const char* path) {
            // The result is an index into the volumes; one past the end means that no volume holds
            // the path.
            const auto i = qtui::VolumeHolding(volumes, path);
            return i < volumes.size() ? volumes[i].mountPoint : std::string("none");
        };
        QCOMPARE(holding("/home/ann/Photos"), std::string("/home"));
        QCOMPARE(holding("/home"), std::string("/home"));
        QCOMPARE(holding("/homework"), std::string("/"));  // a prefix is not a parent
        QCOMPARE(holding("/media/ann/MY STICK/DCIM"), std::string("/media/ann/MY STICK"));
        QCOMPARE(holding("/etc"), std::string("/"));
        // A path without a leading slash lies under no mount point, not even the root.
        QCOMPARE(holding("relative"), std::string("none"));
    }

    void labelsComeFromTheLinksToTheirDevices() {
        test::TempFolder folder;
        // Plain files stand in for the device nodes, as only the paths the links lead to matter.
        folder.Write("sdb1");
        folder.Write("sdc1");
        folder.MakeFolder("by-label");
        // The link's name holds a literal \x20, which comes back as a space in the label. This
        // link is relative and the next absolute; both must give the device's full path as key.
        folder.MakeSymlink("by-label/MY\\x20STICK", "../sdb1");
        folder.MakeSymlink("by-label/Data", folder.PathOf("sdc1"));
        const auto labels = qtui::ReadVolumeLabels(folder.PathOf("by-label"));
        QCOMPARE(labels.size(), std::size_t(2));
        QCOMPARE(labels.at(folder.PathOf("sdb1")), std::string("MY STICK"));
        QCOMPARE(labels.at(folder.PathOf("sdc1")), std::string("Data"));
        // A folder that does not exist gives no labels rather than an error.
        QVERIFY(qtui::ReadVolumeLabels(folder.PathOf("none")).empty());
    }

    void aVolumeShowsItsMountPointAndLabel() {
        QCOMPARE(qtui::VolumeText({"/media/ann/MY STICK", "MY STICK", "vfat", "/dev/sdb1"}),
                 std::string("/media/ann/MY STICK [MY STICK]"));
        // Without a label the brackets are left out too.
        QCOMPARE(qtui::VolumeText({"/", "", "ext4", "/dev/sda2"}), std::string("/"));
    }

    void theMachinesOwnVolumesHoldTheRoot() {
        const auto volumes = qtui::ReadMountedVolumes();
        // The index is below the size only when some volume was found.
        QVERIFY(qtui::VolumeHolding(volumes, "/") < volumes.size());
        for (const auto& v : volumes) {
            QVERIFY2(!qtui::IsPseudoFileSystem(v.fileSystem), v.mountPoint.c_str());
        }
    }
};

QTEST_GUILESS_MAIN(MountedVolumesTest)
#include "MountedVolumesTest.moc"
