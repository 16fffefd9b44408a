/*
 * Runs an smbd on a loopback port, with its configuration and state in a work folder, and mounts
 * its share through gvfs or smbnetfs on request. The constructor writes smb.conf and waits until
 * the port answers. MountThroughGvfs first has StartSession bring up a session bus and gvfsd,
 * which later calls use again; MountThroughSmbnetfs starts a daemon of its own. The first failure
 * stays in m_missing, and from then on both return an empty path. The destructor unmounts before
 * it stops the daemons, smbd last.
 */
#include "SambaShare.h"

#include "ChildProgram.h"
#include "LoopbackPort.h"
#include "SystemTools.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

extern char** environ;

namespace nomvex::test {

namespace {

using namespace std::chrono_literals;

// Tries a real connection and closes it at once; a refusal or a failed socket both count as not
// listening.
bool Listens(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Asks before it looks at the clock, so something ready at once costs no sleep and even a limit of
// 0 gets one try. A limit of 15s means about 300 tries at 50 ms, fewer when ready() itself takes
// long. The steady clock is not moved by changes to the system's time.
template <typename Ready>
bool WaitFor(Ready ready, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

std::string Tail(const std::string& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeps the end, where the last error stands: of 1000 bytes, those from 400 on. A file that
    // cannot be opened gives an empty text.
    return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

bool Write(const std::string& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    // Closing writes out what is still buffered, so an error that shows only then, such as a full
    // disk, is seen by good(). chmod sets the mode whatever the umask is.
    out.close();
    return out.good() && ::chmod(path.c_str(), mode) == 0;
}

}  // namespace

void SambaShare::Daemon::Start(const std::vector<std::string>& argv,
                               const std::vector<std::string>& env, const std::string& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // File actions run in the order they were added, so descriptor 1 is the log by the time 2 is
    // made a copy of it. Sharing one open file keeps output and errors in sequence.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 means a new group numbered like the child's pid. Stop signals that whole group and
    // so reaches the helpers the daemon has started, without touching the test's own group.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    // This process's environment with the settings given put in place ("NAME" alone: left
    // out).
    const auto nameOf = [](const std::string& setting) {
        return setting.substr(0, setting.find('='));
    };
    std::vector<std::string> settings;
    for (char** at = environ; *at != nullptr; ++at) {
        bool replaced = false;
        for (const auto& setting : env) {
            replaced = replaced || nameOf(setting) == nameOf(*at);
        }
        if (!replaced) {
            settings.emplace_back(*at);
        }
    }
    for (const auto& setting : env) {
        if (setting.find('=') != std::string::npos) {
            settings.push_back(setting);
        }
    }
    // Pointers into settings, which must not grow or change from here until the spawn is done.
    std::vector<char*> envp;
    for (auto& setting : settings) {
        envp.push_back(setting.data());
    }
    envp.push_back(nullptr);
    // Unlike posix_spawnp this does not search PATH, so argv[0] has to be a path. A failed start
    // leaves pid at -1, which the callers test for and Stop passes over.
    if (::posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
}

void SambaShare::Daemon::Stop() {
    if (pid <= 0) {
        return;
    }
    // Cleared first, so that a second Stop does nothing. With pid 1234 the signals go to -1234,
    // the group; the guard above matters because kill with 0 would reach this process's own group.
    const pid_t group = std::exchange(pid, -1);
    ::kill(-group, SIGTERM);
    // The leader gets 100 rounds of 20 ms, about 2 seconds, to end by itself. After that the group
    // is killed outright, and the blocking wait keeps the leader from staying behind as a zombie.
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        if (::waitpid(group, &status, WNOHANG) == group) {
            ::kill(-group, SIGKILL);  // what the leader left of its group
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    ::kill(-group, SIGKILL);
    ::waitpid(group, nullptr, 0);
}

void SambaShare::Fail(const std::string& why) {
    // The first reason stands, since later failures are often only its consequences.
    if (m_missing.empty()) {
        m_missing = why;
    }
}

SambaShare::SambaShare() {
    if (::geteuid() != 0) {
        Fail("a Samba share of the test's own needs root, and this test runs as uid " +
             std::to_string(::geteuid()));
        return;
    }
    const std::string smbd = FindTool("smbd");
    if (smbd.empty()) {
        Fail("FAILED: smbd (package samba) is not installed");
        return;
    }
    std::string why;
    m_work = MakeWorkFolder("nomvex-samba", why);
    if (m_work.empty()) {
        Fail("a folder for the server could not be made: " + why);
        return;
    }
    m_share = m_work + "/share";
    // The server's private, lock, state, cache, pid and rpc folders all lie in the work folder,
    // which keeps it apart from any Samba the machine itself runs.
    for (const char* sub : {"/share", "/private", "/lock", "/state", "/cache", "/pid", "/rpc"}) {
        ::mkdir((m_work + sub).c_str(), 0755);
    }
    m_port = FreeLoopbackPort();
    const std::string& w = m_work;
    // Clients need no account: "map to guest = Bad User" turns a login under an unknown name into
    // a guest session, and "guest ok" lets that into the share. "force user = root" has file
    // access in the share done as root, whoever connected.
    const std::string conf =
        "[global]\n"
        "  server role = standalone server\n"
        "  smb ports = " +
        std::to_string(m_port) + "\n" +
        "  interfaces = 127.0.0.1\n"
        "  bind interfaces only = yes\n"
        "  private dir = " +
        w + "/private\n" + "  lock directory = " + w + "/lock\n" + "  state directory = " + w +
        "/state\n" + "  cache directory = " + w + "/cache\n" + "  pid directory = " + w + "/pid\n" +
        "  ncalrpc dir = " + w + "/rpc\n" + "  log file = " + w + "/smbd.log\n" +
        "  passdb backend = tdbsam:" + w + "/private/passdb.tdb\n" +
        "  map to guest = Bad User\n"
        "  guest account = root\n"
        "  load printers = no\n"
        "  printing = bsd\n"
        "  printcap name = /dev/null\n"
        "  disable spoolss = yes\n"
        "  server min protocol = SMB2\n"
        "  kernel oplocks = no\n"
        "[share]\n"
        "  path = " +
        m_share + "\n" +
        "  read only = no\n"
        "  guest ok = yes\n"
        "  force user = root\n";
    if (!Write(m_work + "/smb.conf", conf)) {
        Fail("the server's smb.conf could not be written");
        return;
    }
    // --foreground keeps smbd the direct child, so that Stop can wait for it, and
    // --no-process-group keeps it in the group Start made. Its messages go to standard output and
    // so into smbd.out, whose end is quoted on failure.
    m_smbd.Start({smbd, "--foreground", "--no-process-group", "--debug-stdout",
                  "--configfile=" + m_work + "/smb.conf"},
                 {}, m_work + "/smbd.out");
    if (m_smbd.pid < 0 || !WaitFor([this] { return Listens(m_port); }, 15s)) {
        Fail("FAILED: smbd did not listen on 127.0.0.1:" + std::to_string(m_port) + ": " +
             Tail(m_work + "/smbd.out"));
    }
}

SambaShare::~SambaShare() {
    // Each FUSE mount goes before the daemon that serves it, lazily if something holds it.
    for (const auto& uri : m_gvfsUris) {
        // Done while the bus and gvfsd still run, as gio needs both to unmount. The timeout ends a
        // gio that hangs after 20 seconds.
        ChildProgram::Run({"timeout", "20", "gio", "mount", "-u", uri}, Environment());
    }
    // m_runtime is empty when no session was begun, and then there is nothing to unmount.
    if (!m_runtime.empty() && ::umount2((m_runtime + "/gvfs").c_str(), 0) != 0) {
        ::umount2((m_runtime + "/gvfs").c_str(), MNT_DETACH);
    }
    if (!m_smbnetfsMount.empty() && ::umount2(m_smbnetfsMount.c_str(), 0) != 0) {
        ::umount2(m_smbnetfsMount.c_str(), MNT_DETACH);
    }
    // Clients stop before what they depend on: smbnetfs and gvfsd talk to smbd, and gvfsd also to
    // the bus.
    m_smbnetfs.Stop();
    m_gvfsd.Stop();
    m_dbus.Stop();
    m_smbd.Stop();
    // Comes after the unmounts, because remove_all would otherwise go through a live mount into
    // the share.
    if (!m_work.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_work, ignored);
    }
}

std::vector<std::string> SambaShare::Environment() const {
    // gvfsd and gio both get this, so they meet on the same bus and runtime folder. The last two
    // are bare names and so are taken out: an inherited GIO_USE_VFS could make gio pass gvfs by,
    // and GVFS_DISABLE_FUSE would keep gvfsd from mounting its folder.
    return {"DBUS_SESSION_BUS_ADDRESS=unix:path=" + m_bus, "XDG_RUNTIME_DIR=" + m_runtime,
            "GIO_USE_VFS", "GVFS_DISABLE_FUSE"};
}

bool SambaShare::StartSession() {
    // A bus path means that a session was begun, not that it came up. After a failed start
    // m_missing is set, and MountThroughGvfs returns on that before it gets here.
    if (!m_bus.empty()) {
        return true;
    }
    const std::string dbus = FindTool("dbus-daemon"), gvfsd = FindTool("gvfsd");
    // Only dbus and gvfsd are started from here; the others are looked for so that a missing
    // package is named now instead of showing later as a timeout.
    if (dbus.empty() || gvfsd.empty() || FindTool("gio").empty() ||
        FindTool("gvfsd-fuse").empty() || FindTool("gvfsd-smb").empty()) {
        Fail(
            "FAILED: gvfs needs dbus-daemon (dbus), gvfsd and gvfsd-smb (gvfs, gvfs-backends), "
            "gvfsd-fuse (gvfs-fuse) and gio (libglib2.0-bin)");
        return false;
    }
    if (!PathExists("/dev/fuse")) {
        Fail("there is no /dev/fuse");
        return false;
    }
    m_runtime = m_work + "/run";
    ::mkdir(m_runtime.c_str(), 0700);
    m_bus = m_work + "/bus";
    m_dbus.Start({dbus, "--session", "--nofork", "--nopidfile", "--address=unix:path=" + m_bus}, {},
                 m_work + "/dbus.out");
    // The bus's socket file is taken as the sign that it is up. gvfsd must wait for it, since it
    // registers on that bus.
    if (m_dbus.pid < 0 || !WaitFor([this] { return PathExists(m_bus); }, 10s)) {
        Fail("FAILED: dbus-daemon did not start: " + Tail(m_work + "/dbus.out"));
        return false;
    }
    m_gvfsd.Start({gvfsd, "--replace"}, Environment(), m_work + "/gvfsd.out");
    // gvfsd starts its FUSE daemon, which mounts the runtime folder's gvfs.
    const auto mounted = [this] {
        std::ifstream mounts("/proc/self/mountinfo");
        const std::string text((std::istreambuf_iterator<char>(mounts)),
                               std::istreambuf_iterator<char>());
        // Fields in mountinfo are set apart by spaces, so the space on each side makes the path
        // match as a whole field: "/gvfs2" or a longer path ending the same way does not count.
        return text.find(" " + m_runtime + "/gvfs ") != std::string::npos;
    };
    if (m_gvfsd.pid < 0 || !WaitFor(mounted, 15s)) {
        Fail("FAILED: gvfsd did not mount its FUSE folder: " + Tail(m_work + "/gvfsd.out"));
        return false;
    }
    return true;
}

std::string SambaShare::MountThroughGvfs(const std::string& host) {
    if (!m_missing.empty() || !StartSession()) {
        return {};
    }
    const std::string port = std::to_string(m_port);
    const std::string uri = "smb://" + host + ":" + port + "/share";
    // -a mounts anonymously, so gio does not ask for a name or password.
    const auto outcome =
        ChildProgram::Run({"timeout", "60", "gio", "mount", "-a", uri}, Environment());
    // Noted before the outcome is looked at, so that the destructor also unmounts one that came up
    // but whose folder did not appear in time.
    m_gvfsUris.push_back(uri);
    const std::string path =
        m_runtime + "/gvfs/smb-share:port=" + port + ",server=" + host + ",share=share";
    if (outcome.status != 0 || !WaitFor([&] { return PathExists(path); }, 10s)) {
        Fail("FAILED: gio mount " + uri + " (status " + std::to_string(outcome.status) +
             "): " + outcome.err + Tail(m_work + "/gvfsd.out"));
        return {};
    }
    return path;
}

std::string SambaShare::MountThroughSmbnetfs() {
    if (!m_missing.empty()) {
        return {};
    }
    const std::string smbnetfs = FindTool("smbnetfs");
    if (smbnetfs.empty() || !PathExists("/dev/fuse")) {
        Fail(smbnetfs.empty() ? "FAILED: smbnetfs (package smbnetfs) is not installed"
                              : "there is no /dev/fuse");
        return {};
    }
    // smbnetfs wants its configuration in $HOME/.smb, private to its owner.
    const std::string home = m_work + "/home";
    ::mkdir(home.c_str(), 0700);
    ::mkdir((home + "/.smb").c_str(), 0700);
    // The first file is for the Samba client library, which looks for it under HOME; the second is
    // handed to smbnetfs by its path below.
    if (!Write(home + "/.smb/smb.conf", "[global]\n  client min protocol = SMB2\n", 0600) ||
        !Write(home + "/.smb/smbnetfs.conf", "auth \"guest\" \"\"\n", 0600)) {
        Fail("smbnetfs's configuration could not be written");
        return {};
    }
    // Set before the daemon starts, so the destructor unmounts the folder even if the share is
    // never reached.
    m_smbnetfsMount = m_work + "/smbnetfs";
    ::mkdir(m_smbnetfsMount.c_str(), 0755);
    // -f keeps smbnetfs in the foreground and so a child that Stop can wait for.
    m_smbnetfs.Start(
        {smbnetfs, m_smbnetfsMount, "-f", "-o", "config=" + home + "/.smb/smbnetfs.conf"},
        {"HOME=" + home}, m_work + "/smbnetfs.out");
    // A host's folder named with its port reaches a server that is not on 445.
    const std::string path = m_smbnetfsMount + "/127.0.0.1:" + std::to_string(m_port) + "/share";
    // The path shows up only when smbnetfs has mounted and has reached the server, so this one
    // test covers both.
    if (m_smbnetfs.pid < 0 || !WaitFor([&] { return PathExists(path); }, 20s)) {
        Fail("FAILED: smbnetfs did not reach " + path + ": " + Tail(m_work + "/smbnetfs.out"));
        return {};
    }
    return path;
}

}  // namespace nomvex::test
