#include "platform/forms/files/MountInfo.h"

#include <gtest/gtest.h>

#include <sys/sysmacros.h>

namespace nomvex::forms {
namespace {

// Lines as the kernel writes them: optional fields before the dash, octal escapes in paths.
constexpr const char* kMountinfo =
    "22 1 0:21 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "35 22 0:41 / /media/photos rw,nosuid shared:20 master:3 - fuse.sshfs me@host:/photos rw\n"
    "36 35 0:42 /sub /media/photos/inner\\040dir rw - fuse.smbnetfs smbnetfs rw\n"
    "37 22 7:0 / /mnt/back\\134slash rw - fuseblk /dev/loop0 rw,blksize=4096\n"
    "this line is no mount\n"
    "38 22 0:43 / /mnt/short rw shared:4\n"
    "39 22 0:44 / /run/user/0/gvfs rw,nosuid - fuse.gvfsd-fuse gvfsd-fuse rw\n";

TEST(MountInfo, LinesAreParsedWithTheirEscapesAndBrokenLinesLeftOut) {
    const auto mounts = MountInfo::Parse(kMountinfo);
    ASSERT_EQ(mounts.size(), 5u);
    EXPECT_EQ(mounts[1].major, 0u);
    EXPECT_EQ(mounts[1].minor, 41u);
    EXPECT_EQ(mounts[1].mountPoint, "/media/photos");
    EXPECT_EQ(mounts[1].type, "fuse.sshfs");
    EXPECT_EQ(mounts[1].source, "me@host:/photos");
    EXPECT_EQ(mounts[2].root, "/sub");
    EXPECT_EQ(mounts[2].mountPoint, "/media/photos/inner dir");
    EXPECT_EQ(mounts[2].type, "fuse.smbnetfs");
    EXPECT_EQ(mounts[3].major, 7u);
    EXPECT_EQ(mounts[3].mountPoint, "/mnt/back\\slash");
    EXPECT_EQ(mounts[4].type, "fuse.gvfsd-fuse");
}

TEST(MountInfo, TheMountIsTheOneOfTheDeviceNotOfTheLongestPath) {
    // A folder below /media/photos/inner dir whose device is the sshfs mount's (a bind
    // mount of it, or reached through a link): its path would pick smbnetfs.
    const auto sshfs = MountInfo::ForDevice(kMountinfo, ::makedev(0, 41));
    ASSERT_TRUE(sshfs);
    EXPECT_EQ(sshfs->type, "fuse.sshfs");
    const auto loop = MountInfo::ForDevice(kMountinfo, ::makedev(7, 0));
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->type, "fuseblk");
    // 0:43's line has no type: as if it were not there.
    EXPECT_FALSE(MountInfo::ForDevice(kMountinfo, ::makedev(0, 43)));
    EXPECT_FALSE(MountInfo::ForDevice(kMountinfo, ::makedev(8, 1)));
}

TEST(MountInfo, TheRunningSystemsTableHoldsTheRootFolder) {
    struct stat st;
    ASSERT_EQ(::stat("/", &st), 0);
    const auto root = MountInfo::ForDevice(st.st_dev);
    ASSERT_TRUE(root) << "no line of /proc/self/mountinfo has the device of /";
    EXPECT_FALSE(root->type.empty());
}

}  // namespace
}  // namespace nomvex::forms
