#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace nomvex::test {

// A Samba server of the test's own on 127.0.0.1 at a free high port, serving one folder as
// "share" to guests, its smb.conf and all its state in a temporary folder; and the share
// mounted through gvfs (a D-Bus session of its own, gvfsd, `gio mount`) and through smbnetfs.
// Everything it started is stopped, and every mount taken down, when the object goes. Needs
// root (the share's files are root's); where the machine lacks what it takes, Missing() says
// what, and the test skips with that.
class SambaShare {
public:
    SambaShare();
    ~SambaShare();
    SambaShare(const SambaShare&) = delete;
    SambaShare& operator=(const SambaShare&) = delete;

    // Empty while everything asked for runs; otherwise what was missing or refused.
    const std::string& Missing() const { return m_missing; }
    // The shared folder on the server's own disk.
    const std::string& Folder() const { return m_share; }
    int Port() const { return m_port; }

    // Mounts smb://HOST:PORT/share through gvfs; the mounted folder's path, or empty with
    // Missing() set. Two hosts naming this server ("127.0.0.1", "localhost") are two mounts,
    // each with its own connection, as two computers would have.
    std::string MountThroughGvfs(const std::string& host);
    // Mounts the network through smbnetfs; the share's path there, or empty with Missing().
    std::string MountThroughSmbnetfs();
    // What a program needs to reach the gvfs mounts through GIO: the session bus and the
    // runtime folder under which gvfs keeps its FUSE mount.
    std::vector<std::string> Environment() const;

private:
    // A program started in a process group of its own, its output in a log file; the group
    // is ended when the object goes.
    struct Daemon {
        pid_t pid = -1;
        ~Daemon() { Stop(); }
        void Stop();
        void Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& log);
    };
    bool StartSession();
    void Fail(const std::string& why);

    std::string m_work;
    std::string m_share;
    int m_port = 0;
    std::string m_missing;
    std::string m_runtime, m_bus;
    std::vector<std::string> m_gvfsUris;
    std::string m_smbnetfsMount;
    // Ended in the reverse order: the FUSE daemons before the bus before the server.
    Daemon m_smbd, m_dbus, m_gvfsd, m_smbnetfs;
};

}  // namespace nomvex::test
