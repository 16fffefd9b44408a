/*
 * Checks how a machine's mount table becomes the list of drives a user is shown, and what is then
 * asked of that list. Written-out tables go through ParseMountInfo, so that the filtering, the
 * order and the search for the deepest mount point can be compared with exact results on any
 * machine. Labels are read from links in a temporary folder, and the question of change reports is
 * put to file systems mounted for the test. Of the running machine's own volumes only general
 * rules are checked, since their number and names are not known.
 */
#include "platform/forms/files/MountedVolumes.h"

#include "base/OwnedFd.h"
#include "tests/support/MountedFileSystem.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace nomvex::forms {
namespace {

using test::TempFolder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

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

TEST(MountedVolumes, LeavesOutPseudoFileSystemsAndKeepsTheLatestMount) {
    const auto volumes = ParseMountInfo(kMountInfo);
    std::vector<std::string> points;
    for (const auto& v : volumes) {
        points.push_back(v.mountPoint);
    }
    // The order is by mount point and not that of the table, where /tmp stands before the stick.
    // The stick's \040 has become a space.
    EXPECT_THAT(points, ElementsAre("/", "/home", "/media/ann/MY STICK", "/mnt/data", "/tmp"));
    // A wrong count must end the test here, because the lines below index into the list; the check
    // above would let it go on.
    ASSERT_EQ(volumes.size(), 5u);
    EXPECT_EQ(volumes[3].fileSystem, "xfs");  // mounted over the ext4
    EXPECT_EQ(volumes[3].device, "/dev/sdd1");
    EXPECT_EQ(volumes[2].device, "/dev/sdb1");
}

// What a user would call a drive, and what the system and its sandboxes mount besides.
TEST(MountedVolumes, BindAndSystemMountsAreNoDrives) {
    // Device number and root field together show what is a bind. 8:2 is already at /, so its
    // mounts at /mnt/share and /mnt/whole are dropped. 0:45 is listed twice, at /home for /@home
    // and at /mnt/top for /@, as neither root lies within the other. The root of /mnt/pics,
    // /@home/ann/pics, lies within /@home, so it adds no drive.
    constexpr const char* kDesktop =
        "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
        "23 22 8:2 /srv/share /mnt/share rw - ext4 /dev/sda2 rw\n"        // a bind of a folder
        "24 22 8:2 / /mnt/whole rw - ext4 /dev/sda2 rw\n"                 // a bind of it all
        "25 22 0:45 /@home /home rw - btrfs /dev/sdb1 rw\n"               // a subvolume
        "26 22 0:45 /@ /mnt/top rw - btrfs /dev/sdb1 rw\n"                // another one
        "27 25 0:45 /@home/ann/pics /mnt/pics rw - btrfs /dev/sdb1 rw\n"  // a bind in one
        "28 22 8:33 / /run/media/ann/STICK rw - vfat /dev/sdc1 rw\n"
        "29 22 0:26 / /run/user/1000 rw - tmpfs tmpfs rw\n"
        "30 22 0:27 / /run/docker/netns/default rw - nsfs nsfs rw\n"
        "31 22 7:1 / /snap/core22/1380 ro - squashfs /dev/loop1 ro\n"
        "32 22 0:50 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw\n"
        "33 22 0:51 / /media/ann/photos rw - fuse.sshfs ann@nas:/photos rw\n"
        "34 22 0:52 / /mnt/nas rw - cifs //nas/share rw\n"
        "35 22 0:30 / /tmp rw - tmpfs tmpfs rw\n";
    std::vector<std::string> points;
    for (const auto& v : ParseMountInfo(kDesktop)) {
        points.push_back(v.mountPoint);
    }
    // Neither the type nor the place decides alone: of the two tmpfs mounts /tmp stays and
    // /run/user/1000 goes, and the stick stays although it is mounted below /run.
    EXPECT_THAT(points, ElementsAre("/", "/home", "/media/ann/photos", "/mnt/nas", "/mnt/top",
                                    "/run/media/ann/STICK", "/tmp"));
}

TEST(MountedVolumes, NetworkAndFuseFileSystemsDoNotReportChanges) {
    struct Case {
        const char* type;
        bool reports;
    };
    // The kernel's change notices do not tell of what another machine does on a network share.
    // "fuseblk" has to stay apart from "fuse" and the "fuse." types, so a test for the first four
    // letters would give the wrong answer for it.
    for (const auto& c : std::vector<Case>{{"ext4", true},
                                           {"tmpfs", true},
                                           {"btrfs", true},
                                           {"vfat", true},
                                           {"fuseblk", true},
                                           {"fuse.sshfs", false},
                                           {"fuse.smbnetfs", false},
                                           {"fuse.bindfs", false},
                                           {"fuse", false},
                                           {"nfs4", false},
                                           {"cifs", false},
                                           {"9p", false}}) {
        EXPECT_EQ(ReportsChanges(c.type), c.reports) << c.type;
    }
}

TEST(MountedVolumes, AFoldersMountTellsWhetherItReportsChanges) {
    const auto tmpfs = test::MountedFileSystem::Tmpfs(1024);
    const auto bindfs = test::MountedFileSystem::Bindfs();
    for (const auto* fs : {&tmpfs, &bindfs}) {
        // Missing() holds text when the file system could not be had here. Both are asked before
        // either path is used, and the test is then skipped, not failed.
        if (!fs->Missing().empty()) {
            GTEST_SKIP() << fs->Missing();
        }
    }
    const base::OwnedFd<> onTmpfs(::open(tmpfs.Path().c_str(), O_RDONLY | O_DIRECTORY));
    const base::OwnedFd<> onBindfs(::open(bindfs.Path().c_str(), O_RDONLY | O_DIRECTORY));
    EXPECT_TRUE(FolderReportsChanges(onTmpfs.Get()));
    EXPECT_FALSE(FolderReportsChanges(onBindfs.Get()));
    // -1 is what a failed open leaves behind; the answer for it is no.
    EXPECT_FALSE(FolderReportsChanges(-1));
}

TEST(MountedVolumes, TheVolumeHoldingAPathIsTheDeepestMountPoint) {
    const auto volumes = ParseMountInfo(kMountInfo);
    // VolumeHolding gives an index into the list. One that is not below the list's size means that
    // no volume holds the path, and must not be used as an index.
    const auto holding = [&](const char* path) {
        const auto i = VolumeHolding(volumes, path);
        return i < volumes.size() ? volumes[i].mountPoint : std::string("none");
    };
    EXPECT_EQ(holding("/home/ann/Photos"), "/home");
    EXPECT_EQ(holding("/home"), "/home");
    EXPECT_EQ(holding("/homework"), "/");  // a prefix is not a parent
    EXPECT_EQ(holding("/media/ann/MY STICK/DCIM"), "/media/ann/MY STICK");
    EXPECT_EQ(holding("/etc"), "/");
    // A path without a leading slash is held by no volume, not even by the root.
    EXPECT_EQ(holding("relative"), "none");
}

TEST(MountedVolumes, LabelsComeFromTheLinksToTheirDevices) {
    // Plain files play the devices here, as only the links and the paths they lead to matter.
    TempFolder folder;
    folder.Write("sdb1");
    folder.Write("sdc1");
    folder.MakeFolder("by-label");
    // The link's name holds the four characters \x20, which must be read back as a space. Its
    // target is relative to by-label, so "../sdb1" is the file beside that folder; the next link's
    // target is absolute. Both devices must come out as absolute paths.
    folder.MakeSymlink("by-label/MY\\x20STICK", "../sdb1");
    folder.MakeSymlink("by-label/Data", folder.PathOf("sdc1"));
    EXPECT_THAT(ReadVolumeLabels(folder.PathOf("by-label")),
                UnorderedElementsAre(Pair(folder.PathOf("sdb1"), "MY STICK"),
                                     Pair(folder.PathOf("sdc1"), "Data")));
    // A folder of links that does not exist gives no labels and no error.
    EXPECT_THAT(ReadVolumeLabels(folder.PathOf("none")), IsEmpty());
}

TEST(MountedVolumes, AVolumeShowsItsMountPointAndLabel) {
    // The fields are mount point, label, file system and device. The brackets are shown only for a
    // label that is not empty.
    EXPECT_EQ(VolumeText({"/media/ann/MY STICK", "MY STICK", "vfat", "/dev/sdb1"}),
              "/media/ann/MY STICK [MY STICK]");
    EXPECT_EQ(VolumeText({"/", "", "ext4", "/dev/sda2"}), "/");
}

TEST(MountedVolumes, TheMachinesOwnVolumesHoldTheRoot) {
    const auto volumes = ReadMountedVolumes();
    EXPECT_LT(VolumeHolding(volumes, "/"), volumes.size());
    for (const auto& v : volumes) {
        EXPECT_FALSE(IsPseudoFileSystem(v.fileSystem)) << v.mountPoint;
    }
}

}  // namespace
}  // namespace nomvex::forms
