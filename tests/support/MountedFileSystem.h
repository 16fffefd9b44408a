#pragma once

#include <sys/types.h>
#include <string>

namespace nomvex::test {

// A real file system of its own, mounted for one test on a fresh folder and taken down with
// everything it used (mount, loop device, image) when the object goes, also when the test
// fails: a small tmpfs, an ext4 image on a loop device, an exFAT image on a loop device
// mounted through FUSE, a folder shown through bindfs, or one reached through sshfs. Mounting needs
// root; where the machine lacks what it takes, Missing() says exactly what, and the test skips with
// that.
class MountedFileSystem {
public:
    static MountedFileSystem Tmpfs(unsigned kibibytes);
    static MountedFileSystem Ext4(unsigned mebibytes);
    static MountedFileSystem ExfatThroughFuse(unsigned mebibytes);
    // A folder of its own shown again through bindfs; with a subtype, the mount calls its
    // daemon by that name (type "fuse.<subtype>"), as a FUSE daemon not known to the program.
    static MountedFileSystem Bindfs(const std::string& subtype = "");
    // A folder of its own served by an sshd of the test's own on 127.0.0.1 and mounted through
    // sshfs; Underneath() is the folder on the server's side.
    static MountedFileSystem Sshfs();

    ~MountedFileSystem();
    MountedFileSystem(MountedFileSystem&& other) noexcept;
    MountedFileSystem& operator=(MountedFileSystem&&) = delete;
    MountedFileSystem(const MountedFileSystem&) = delete;
    MountedFileSystem& operator=(const MountedFileSystem&) = delete;

    // Empty when mounted; otherwise what was missing or refused.
    const std::string& Missing() const { return m_missing; }
    // The mounted folder's path.
    const std::string& Path() const { return m_mountPoint; }
    std::string PathOf(const std::string& name) const { return m_mountPoint + "/" + name; }
    // For a bindfs mount: the folder that it shows.
    const std::string& Underneath() const { return m_underneath; }
    // For an sshfs mount: the server's folder mounted through sshfs once more, with a
    // connection and caches of its own, as a second computer would have it; its path, or
    // empty with Missing() set. Taken down with this one.
    std::string MountAgain();

private:
    MountedFileSystem();
    void TakeDown();
    // A file of that size made by mkfs, on a loop device of its own; false with Missing() set.
    bool MakeImageOnLoop(const std::string& mkfs, const std::string& package, unsigned mebibytes);
    // The server's folder mounted at `at` through sshfs; false with Missing() set.
    bool MountSshfs(const std::string& at);

    std::string m_work;  // holds the mount point and the image
    std::string m_mountPoint;
    std::string m_loopDevice;  // attached by us
    std::string m_underneath;
    bool m_mounted = false;
    std::string m_secondMount;  // MountAgain's, mounted
    int m_port = 0;             // the sshd's
    pid_t m_server = -1;        // the sshd behind an sshfs mount, stopped after the unmount
    std::string m_missing;
};

}  // namespace nomvex::test
