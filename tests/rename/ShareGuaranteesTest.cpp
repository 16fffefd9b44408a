// The table of what each mount type guarantees, and the ways a folder gets from it.

#include "base/OwnedFd.h"
#include "rename/ShareGuarantees.h"
#include "rename/ShareSafety.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <string>

namespace nomvex::rename {
namespace {

// What each way a folder may take: the no-replace flag, the link, an exclusive create through
// the mount, and a reservation on the share's server.
struct Expected {
    const char* type;
    bool known;  // has a row; false: a local kernel file system, probed
    bool flag = false, link = false, create = false, gio = false;
};

class Rows : public ::testing::TestWithParam<Expected> {};

TEST_P(Rows, EachTypeGetsWhatItsDaemonOrServerEnforces) {
    const Expected& e = GetParam();
    const ShareGuarantees::Row* row = ShareGuarantees::Find(e.type);
    ASSERT_EQ(row != nullptr, e.known);
    if (row != nullptr) {
        EXPECT_EQ(row->noReplaceFlag, e.flag);
        EXPECT_EQ(row->link, e.link);
        EXPECT_EQ(row->exclusiveCreate, e.create);
        EXPECT_EQ(row->throughGio, e.gio);
        EXPECT_FALSE(row->why.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Rows,
    ::testing::Values(
        // The server's link and O_EXCL open refuse; sshfs does not pass the flag on.
        Expected{"fuse.sshfs", true, false, true, true, false},
        Expected{"fuse.bindfs", true, false, true, true, false},
        Expected{"fuseblk", true, false, true, true, false},
        Expected{"fuseblk.ntfs-3g", true, false, true, true, false},
        // gvfs: nothing through the mount, the share's own create through GIO.
        Expected{"fuse.gvfsd-fuse", true, false, false, false, true},
        Expected{"fuse.smbnetfs", true, false, false, false, false},
        Expected{"cifs", true, false, false, false, false},
        Expected{"smb3", true, false, false, false, false},
        Expected{"nfs", true, false, true, false, false},
        Expected{"nfs4", true, false, true, true, false},
        // Daemons not in the table guarantee nothing.
        Expected{"fuse.rclone", true, false, false, false, false},
        Expected{"fuse", true, false, false, false, false},
        // Local kernel file systems choose by their own probes.
        Expected{"ext4", false}, Expected{"tmpfs", false}, Expected{"btrfs", false},
        Expected{"overlay", false}, Expected{"fusectl", false}),
    [](const ::testing::TestParamInfo<Expected>& info) {
        std::string name = info.param.type;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

TEST(ShareGuarantees, AFileSystemKnownOnlyByItsMagicNumber) {
    EXPECT_EQ(ShareGuarantees::FindByMagic(0x65735546), ShareGuarantees::Find("fuse"));
    EXPECT_EQ(ShareGuarantees::FindByMagic(static_cast<long>(0xFF534D42u)),
              ShareGuarantees::Find("cifs"));
    EXPECT_EQ(ShareGuarantees::FindByMagic(static_cast<long>(0xFE534D42u)),
              ShareGuarantees::Find("cifs"));
    EXPECT_EQ(ShareGuarantees::FindByMagic(0x6969), ShareGuarantees::Find("nfs"));
    EXPECT_EQ(ShareGuarantees::FindByMagic(0xEF53), nullptr);  // ext4
}

// A folder of the test's own, given any mount type through a mountinfo that names its device.
class Folder : public test::TempFolder {
public:
    Folder() : m_fd(::open(Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    ShareSafety As(const std::string& type) const {
        struct stat st;
        EXPECT_EQ(::fstat(m_fd.Get(), &st), 0);
        const std::string device =
            std::to_string(::major(st.st_dev)) + ":" + std::to_string(::minor(st.st_dev));
        // Another device with the folder's own path first: only the device may match.
        const std::string mountinfo = "20 1 250:250 / " + Path() + " rw - ext4 /dev/x rw\n" +
                                      "21 1 " + device + " / /elsewhere\\040else rw - " + type +
                                      " src rw\n";
        return ShareSafety::Of(m_fd.Get(), mountinfo);
    }

private:
    base::OwnedFd<> m_fd;
};

bool AllTrusted(const TrustedWays& ways) {
    return ways.noReplaceFlag && ways.link && ways.reservation && ways.share == nullptr;
}

TEST(ShareSafety, ALocalFileSystemTrustsEveryWayAndNeedsNoConsent) {
    const Folder folder;
    const ShareSafety safety = folder.As("ext4");
    EXPECT_EQ(safety.MountType(), "ext4");
    EXPECT_EQ(safety.Row(), nullptr);
    EXPECT_FALSE(safety.NeedsConsent());
    EXPECT_TRUE(AllTrusted(safety.Ways(false)));
}

TEST(ShareSafety, SshfsTrustsTheLinkAndTheExclusiveCreateOnly) {
    const Folder folder;
    const ShareSafety safety = folder.As("fuse.sshfs");
    EXPECT_FALSE(safety.NeedsConsent());
    const TrustedWays ways = safety.Ways(false);
    EXPECT_FALSE(ways.noReplaceFlag);
    EXPECT_TRUE(ways.link);
    EXPECT_TRUE(ways.reservation);
    EXPECT_EQ(ways.share, nullptr);
}

TEST(ShareSafety, ADaemonThatGuaranteesNothingNeedsConsentAndThenTakesTheProbedWay) {
    const Folder folder;
    for (const char* type : {"fuse.smbnetfs", "fuse.somethingnew", "cifs"}) {
        const ShareSafety safety = folder.As(type);
        EXPECT_TRUE(safety.NeedsConsent()) << type;
        const TrustedWays refused = safety.Ways(false);
        EXPECT_FALSE(refused.noReplaceFlag || refused.link || refused.reservation ||
                     refused.share != nullptr)
            << type;
        EXPECT_TRUE(AllTrusted(safety.Ways(true))) << type;
        EXPECT_NE(safety.Risk().find(type), std::string::npos) << safety.Risk();
    }
}

// A folder that GIO maps to no share (it is a local folder here) has no enforced way left.
TEST(ShareSafety, AGvfsMountThatGioCannotMapNeedsConsent) {
    const Folder folder;
    const ShareSafety safety = folder.As("fuse.gvfsd-fuse");
    EXPECT_TRUE(safety.NeedsConsent());
    EXPECT_EQ(safety.Ways(false).share, nullptr);
}

TEST(ShareSafety, AFolderWhoseDeviceHasNoLineIsProbedAsToday) {
    const Folder folder;
    const int fd = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const ShareSafety safety =
        ShareSafety::Of(fd, "20 1 250:250 / " + folder.Path() + " rw - fuse.smbnetfs x rw\n");
    ::close(fd);
    EXPECT_TRUE(safety.MountType().empty());
    EXPECT_FALSE(safety.NeedsConsent());
    EXPECT_TRUE(AllTrusted(safety.Ways(false)));
}

}  // namespace
}  // namespace nomvex::rename
