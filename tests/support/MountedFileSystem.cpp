/*
 * Builds a mounted file system per object inside a work folder of its own. Each factory starts
 * from the private constructor, stops at the first failing step with the reason in m_missing, and
 * sets m_mounted only after the mount has succeeded. The other fields are filled as things are
 * acquired, so TakeDown, called by the destructor, can undo a half-built object as well. Reasons
 * beginning with FAILED: tell of a tool that is absent or did not do its work; lack of root, of a
 * device node or of a port carries no such prefix.
 */
#include "MountedFileSystem.h"

#include "ChildProgram.h"
#include "LoopbackPort.h"
#include "SystemTools.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

namespace nomvex::test {

MountedFileSystem::MountedFileSystem() {
    std::string why;
    m_work = MakeWorkFolder("nomvex-mount", why);
    // A constructor cannot return the failure, so it is left in m_missing, which each factory
    // looks at before doing anything else. With m_work empty, TakeDown has nothing to remove.
    if (m_work.empty()) {
        m_missing = "a folder to mount on could not be made: " + why;
        return;
    }
    m_mountPoint = m_work + "/mnt";
    ::mkdir(m_mountPoint.c_str(), 0755);
}

// The source is left with nothing to take down: no mounts, no server, no loop device, no folder.
// Its destructor still runs, and with its old values it would unmount and delete what the new
// object now holds. A plain move of the strings would not do, since a moved-from string need not
// be empty; m_missing may be moved because TakeDown does not read it.
MountedFileSystem::MountedFileSystem(MountedFileSystem&& other) noexcept
    : m_work(std::exchange(other.m_work, {})),
      m_mountPoint(std::exchange(other.m_mountPoint, {})),
      m_loopDevice(std::exchange(other.m_loopDevice, {})),
      m_underneath(std::exchange(other.m_underneath, {})),
      m_mounted(std::exchange(other.m_mounted, false)),
      m_secondMount(std::exchange(other.m_secondMount, {})),
      m_port(std::exchange(other.m_port, 0)),
      m_server(std::exchange(other.m_server, -1)),
      m_missing(std::move(other.m_missing)) {}

MountedFileSystem::~MountedFileSystem() {
    TakeDown();
}

MountedFileSystem MountedFileSystem::Tmpfs(unsigned kibibytes) {
    MountedFileSystem fs;
    if (!fs.m_missing.empty()) {
        return fs;
    }
    if (::geteuid() != 0) {
        fs.m_missing =
            "mounting a tmpfs needs root, and this test runs as uid " + std::to_string(::geteuid());
        return fs;
    }
    // Tmpfs(64) mounts with "size=64k".
    const std::string options = "size=" + std::to_string(kibibytes) + "k";
    if (::mount("tmpfs", fs.m_mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) !=
        0) {
        fs.m_missing = "mounting a tmpfs was refused: " + std::string(std::strerror(errno));
        return fs;
    }
    fs.m_mounted = true;
    return fs;
}

// Makes the file, formats it and attaches it, in that order. m_loopDevice is set at the very end,
// so on false there is no device to detach; the file itself goes with the work folder. Mounting is
// left to the caller.
bool MountedFileSystem::MakeImageOnLoop(const std::string& mkfs, const std::string& package,
                                        unsigned mebibytes) {
    if (::geteuid() != 0) {
        m_missing =
            "a loop device needs root, and this test runs as uid " + std::to_string(::geteuid());
        return false;
    }
    if (!PathExists("/dev/loop-control")) {
        m_missing = "there is no /dev/loop-control, so no free loop device";
        return false;
    }
    // scripts/setup installs the tools; their absence is a fault of the machine's set-up, and
    // making the image below fails saying so.
    const std::string losetup = FindTool("losetup"), maker = FindTool(mkfs);
    const std::string image = m_work + "/image";
    const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // ftruncate sets the length without writing data, so the image takes up disk space only as it
    // is filled. The conversion to off_t comes before the shift: 4096 << 20 is 2^32, which would
    // wrap to 0 in a 32-bit unsigned.
    if (fd < 0 || ::ftruncate(fd, off_t{mebibytes} << 20) != 0) {
        m_missing = "the image could not be made: " + std::string(std::strerror(errno));
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    ::close(fd);
    // When FindTool has nothing, the bare name is used; ChildProgram then looks along PATH, and a
    // failed start gives status -1 and so the message below.
    std::vector<std::string> command = {maker.empty() ? mkfs : maker, image};
    if (mkfs == "mkfs.ext4") {
        command.insert(command.begin() + 1, "-q");  // mkfs.exfat has no quiet flag
    }
    const auto made = ChildProgram::Run(command);
    if (made.status != 0) {
        m_missing = "FAILED: " + mkfs + " (package " + package +
                    ") did not make the image: " + Trimmed(made.err);
        return false;
    }
    // Finding a free device and attaching the image happen in one losetup call. --show prints the
    // device's name with a line end, which Trimmed takes off before the name is used for mounting.
    const auto loop =
        ChildProgram::Run({losetup.empty() ? "losetup" : losetup, "-f", "--show", image});
    if (loop.status != 0) {
        m_missing = "no free loop device: losetup -f says " + Trimmed(loop.err);
        return false;
    }
    m_loopDevice = Trimmed(loop.out);
    return true;
}

MountedFileSystem MountedFileSystem::Ext4(unsigned mebibytes) {
    MountedFileSystem fs;
    // No image is tried when the constructor failed; in both cases the reason is in m_missing
    // already.
    if (!fs.m_missing.empty() || !fs.MakeImageOnLoop("mkfs.ext4", "e2fsprogs", mebibytes)) {
        return fs;
    }
    if (::mount(fs.m_loopDevice.c_str(), fs.m_mountPoint.c_str(), "ext4", MS_NOSUID | MS_NODEV,
                nullptr) != 0) {
        fs.m_missing = "mounting ext4 was refused: " + std::string(std::strerror(errno));
        return fs;
    }
    fs.m_mounted = true;
    return fs;
}

MountedFileSystem MountedFileSystem::ExfatThroughFuse(unsigned mebibytes) {
    MountedFileSystem fs;
    if (!fs.m_missing.empty()) {
        return fs;
    }
    // Looked at before the image is made, so that no loop device is attached in vain.
    if (!PathExists("/dev/fuse")) {
        fs.m_missing = "there is no /dev/fuse";
        return fs;
    }
    if (!fs.MakeImageOnLoop("mkfs.exfat", "exfatprogs", mebibytes)) {
        return fs;
    }
    const std::string fuse = FindTool("mount.exfat-fuse");
    // As root, the FUSE driver reads a block device, not an image file.
    const auto mounted = ChildProgram::Run(
        {fuse.empty() ? "mount.exfat-fuse" : fuse, fs.m_loopDevice, fs.m_mountPoint});
    if (mounted.status != 0) {
        fs.m_missing = "FAILED: mount.exfat-fuse (package exfat-fuse) did not mount " +
                       fs.m_loopDevice + ": " + Trimmed(mounted.err);
        return fs;
    }
    fs.m_mounted = true;
    return fs;
}

MountedFileSystem MountedFileSystem::Bindfs(const std::string& subtype) {
    MountedFileSystem fs;
    if (!fs.m_missing.empty()) {
        return fs;
    }
    if (::geteuid() != 0 || !PathExists("/dev/fuse")) {
        fs.m_missing = ::geteuid() != 0 ? "bindfs here needs root" : "there is no /dev/fuse";
        return fs;
    }
    fs.m_underneath = fs.m_work + "/under";
    ::mkdir(fs.m_underneath.c_str(), 0755);
    const std::string bindfs = FindTool("bindfs");
    std::vector<std::string> command = {bindfs.empty() ? "bindfs" : bindfs};
    if (!subtype.empty()) {
        // Bindfs("foo") runs bindfs -o subtype=foo, then the folder to show, then the mount point.
        command.insert(command.end(), {"-o", "subtype=" + subtype});
    }
    command.insert(command.end(), {fs.m_underneath, fs.m_mountPoint});
    const auto mounted = ChildProgram::Run(command);
    if (mounted.status != 0) {
        fs.m_missing = "FAILED: bindfs (package bindfs) did not mount " + fs.m_underneath + ": " +
                       Trimmed(mounted.err);
        return fs;
    }
    fs.m_mounted = true;
    return fs;
}

MountedFileSystem MountedFileSystem::Sshfs() {
    MountedFileSystem fs;
    if (!fs.m_missing.empty()) {
        return fs;
    }
    if (::geteuid() != 0 || !PathExists("/dev/fuse")) {
        fs.m_missing = ::geteuid() != 0 ? "sshfs with a server of the test's own needs root"
                                        : "there is no /dev/fuse";
        return fs;
    }
    const std::string sshd = FindTool("sshd"), keygen = FindTool("ssh-keygen"),
                      sshfs = FindTool("sshfs");
    // There is no falling back to bare names here: all three tools must be found, and MountSshfs
    // relies on that when it asks for sshfs again.
    if (sshd.empty() || keygen.empty() || sshfs.empty()) {
        fs.m_missing = "FAILED: sshfs needs the packages sshfs and openssh-server";
        return fs;
    }
    const int port = FreeLoopbackPort();
    if (port == 0) {
        fs.m_missing = "no port on 127.0.0.1 could be had for the test's sshd";
        return fs;
    }
    fs.m_underneath = fs.m_work + "/under";
    ::mkdir(fs.m_underneath.c_str(), 0755);
    const std::string hostKey = fs.m_work + "/host_key", userKey = fs.m_work + "/user_key";
    // The first key is the server's own, the second the one sshfs logs in with. ssh-keygen writes
    // the public half beside it as user_key.pub, which becomes the server's authorized_keys.
    for (const std::string& key : {hostKey, userKey}) {
        const auto made = ChildProgram::Run({keygen, "-q", "-t", "ed25519", "-N", "", "-f", key});
        if (made.status != 0) {
            fs.m_missing = "FAILED: ssh-keygen did not make " + key + ": " + Trimmed(made.err);
            return fs;
        }
    }
    // This overload throws when the copy fails; fs is then destroyed on the way out and the work
    // folder with it.
    std::filesystem::copy_file(userKey + ".pub", fs.m_work + "/authorized_keys");
    const std::string config = fs.m_work + "/sshd_config", pidFile = fs.m_work + "/sshd.pid";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before sshd reads it. Root may log in by key only. StrictModes is off because sshd would
    // otherwise refuse a key file below a folder that others can write to, as temporary folders
    // often are. internal-sftp is built into sshd, so no path to a separate sftp server is needed.
    std::ofstream(config) << "Port " << port << "\nListenAddress 127.0.0.1\nHostKey " << hostKey
                          << "\nAuthorizedKeysFile " << fs.m_work << "/authorized_keys\nPidFile "
                          << pidFile
                          << "\nPermitRootLogin prohibit-password\nPasswordAuthentication no\n"
                             "KbdInteractiveAuthentication no\nUsePAM no\nStrictModes no\n"
                             "Subsystem sftp internal-sftp\n";
    ::mkdir("/run/sshd", 0755);  // its privilege separation folder
    // It goes into the background once it listens.
    const auto started = ChildProgram::Run({sshd, "-f", config, "-E", fs.m_work + "/sshd.log"});
    // Its pid file is written by the server once in the background, a moment later.
    for (int attempt = 0; attempt < 500 && started.status == 0 && fs.m_server <= 0; ++attempt) {
        // The file is opened anew each round. One that is missing or still empty makes the read
        // fail, and m_server goes back to -1 so that the loop goes on. 500 rounds of 20 ms allow
        // about 10 seconds.
        std::ifstream pid(pidFile);
        if (!(pid >> fs.m_server)) {
            fs.m_server = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (started.status != 0 || fs.m_server <= 0) {
        fs.m_missing = "FAILED: the test's sshd did not start: " + Trimmed(started.err);
        return fs;
    }
    // Set only now that the server runs: MountSshfs connects to this port, and MountAgain takes a
    // port other than 0 as the sign of an sshfs mount. If the mount fails, m_server is already
    // known and TakeDown stops the server.
    fs.m_port = port;
    if (!fs.MountSshfs(fs.m_mountPoint)) {
        return fs;
    }
    fs.m_mounted = true;
    return fs;
}

bool MountedFileSystem::MountSshfs(const std::string& at) {
    // Used for both mounts, each with an sshfs process of its own. The host key is new for each
    // object, so it is accepted unchecked and recorded in /dev/null rather than in the user's
    // known hosts. BatchMode makes ssh fail instead of asking a question that nobody would answer.
    const auto mounted = ChildProgram::Run(
        {FindTool("sshfs"), "-p", std::to_string(m_port), "-o",
         "IdentityFile=" + m_work +
             "/user_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes",
         "root@127.0.0.1:" + m_underneath, at});
    if (mounted.status != 0) {
        m_missing = "FAILED: sshfs did not mount " + m_underneath + ": " + Trimmed(mounted.err);
        return false;
    }
    return true;
}

std::string MountedFileSystem::MountAgain() {
    // An earlier reason is kept as it is. A refusal here also sets m_missing, so Missing() is no
    // longer empty afterwards although the first mount is still up.
    if (!m_missing.empty() || m_port == 0 || !m_secondMount.empty()) {
        if (m_missing.empty()) {
            m_missing =
                m_port == 0 ? "only an sshfs mount is mounted again" : "mounted again already";
        }
        return {};
    }
    const std::string at = m_work + "/mnt2";
    ::mkdir(at.c_str(), 0755);
    if (!MountSshfs(at)) {
        return {};
    }
    m_secondMount = at;
    return at;
}

// The order matters. Mounts go first, while the sshd that answers for them still runs and before
// the loop device below them is detached. The work folder goes last, since remove_all would
// otherwise walk through a live mount and delete what lies behind it. Each step resets its field,
// so a second run does nothing.
void MountedFileSystem::TakeDown() {
    if (!m_secondMount.empty()) {
        if (::umount2(m_secondMount.c_str(), 0) != 0) {
            ::umount2(m_secondMount.c_str(), MNT_DETACH);
        }
        m_secondMount.clear();
    }
    if (m_mounted) {
        // A lazy unmount when something still holds it, so the test never leaves it behind.
        if (::umount2(m_mountPoint.c_str(), 0) != 0) {
            ::umount2(m_mountPoint.c_str(), MNT_DETACH);
        }
        m_mounted = false;
    }
    // The sshd put itself into the background and is not a child of this process, so it is
    // signalled but not waited for. The test also keeps -1 away from kill, where it would mean
    // every process that may be signalled.
    if (m_server > 0) {
        ::kill(m_server, SIGTERM);
        m_server = -1;
    }
    if (!m_loopDevice.empty()) {
        // The FUSE driver may still be letting go of the device; losetup -d then leaves it to
        // be detached when it is closed.
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (ChildProgram::Run({FindTool("losetup").empty() ? "losetup" : FindTool("losetup"),
                                   "-d", m_loopDevice})
                    .status == 0) {
                break;
            }
            // 20 tries with 50 ms between them give the driver about a second.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m_loopDevice.clear();
    }
    if (!m_work.empty()) {
        // With an error code remove_all reports failure without throwing, which matters in a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_work, ignored);
        m_work.clear();
    }
}

}  // namespace nomvex::test
