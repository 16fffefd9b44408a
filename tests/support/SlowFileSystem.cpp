/*
 * Starts the slowfs daemon on a fresh mount point and steers it while it runs through small files
 * in a control folder. Mount spawns the daemon and polls until the mount point reports a FUSE file
 * system; a failure on the way is left in m_missing of the object it returns. The steering methods
 * write or remove hold-, fail- and go files, and the waiting ones look for the hung- marker the
 * daemon puts beside them. TakeDown keeps an order: let blocked calls go, unmount, reap the
 * daemon, remove the folders.
 */
#include "SlowFileSystem.h"

#include "ChildProgram.h"
#include "SystemTools.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

extern char** environ;

namespace nomvex::test {

namespace {

constexpr long kFuseMagic = 0x65735546;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Touch(const std::string& path) {
    std::ofstream out(path);
}

std::string Fusermount() {
    return FindTool("fusermount3");
}

}  // namespace

SlowFileSystem::SlowFileSystem() {
    std::string why;
    m_work = MakeWorkFolder("nomvex-slowfs", why);
    if (m_work.empty()) {
        m_missing = "a folder to mount on could not be made: " + why;
        return;
    }
    m_mountPoint = m_work + "/mnt";
    m_underneath = m_work + "/under";
    m_control = m_work + "/control";
    for (const std::string* folder : {&m_mountPoint, &m_underneath, &m_control}) {
        ::mkdir(folder->c_str(), 0755);
    }
}

// The strings are exchanged for empty ones because a moved-from string has no promised content.
// TakeDown on the emptied object then finds no control folder, mount, daemon or work folder, so
// the mount is ended once, by its new owner.
SlowFileSystem::SlowFileSystem(SlowFileSystem&& other) noexcept
    : m_work(std::exchange(other.m_work, {})),
      m_mountPoint(std::exchange(other.m_mountPoint, {})),
      m_underneath(std::exchange(other.m_underneath, {})),
      m_control(std::exchange(other.m_control, {})),
      m_daemon(std::exchange(other.m_daemon, -1)),
      m_mounted(std::exchange(other.m_mounted, false)),
      m_missing(std::move(other.m_missing)) {}

SlowFileSystem::~SlowFileSystem() {
    TakeDown();
}

SlowFileSystem SlowFileSystem::Mount(const std::vector<std::string>& options) {
    SlowFileSystem fs;
    if (!fs.m_missing.empty()) {
        return fs;
    }
    if (::geteuid() != 0) {
        fs.m_missing = "the slow file system is mounted as root here, and this test runs as uid " +
                       std::to_string(::geteuid());
        return fs;
    }
    if (!PathExists("/dev/fuse")) {
        fs.m_missing = "there is no /dev/fuse";
        return fs;
    }
    if (Fusermount().empty()) {
        fs.m_missing = "FAILED: there is no fusermount3 (package fuse3) to unmount it with";
        return fs;
    }
    std::vector<std::string> args = {NOMVEX_SLOWFS};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--control", fs.m_control, fs.m_underneath, fs.m_mountPoint});
    // posix_spawn wants a null-terminated array of writable strings; these pointers reach into
    // args, which must not change from here on.
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const std::string log = fs.m_work + "/daemon.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output is sent to the log first and errors are then copied onto it; the other way round,
    // errors would go to the old output.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int spawned =
        ::posix_spawn(&fs.m_daemon, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error instead of setting errno, and the pid is unspecified after a
    // failure, so it is reset for TakeDown.
    if (spawned != 0) {
        fs.m_daemon = -1;
        fs.m_missing =
            "FAILED: slowfs could not be started: " + std::string(std::strerror(spawned));
        return fs;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        struct statfs st;
        // statfs succeeds on the bare folder too, so success alone does not show that the mount is
        // there; the type does.
        if (::statfs(fs.m_mountPoint.c_str(), &st) == 0 &&
            (static_cast<unsigned long>(st.f_type) & 0xFFFFFFFFu) == kFuseMagic) {
            fs.m_mounted = true;
            return fs;
        }
        int status = 0;
        // waitpid has reaped the daemon here, so its pid is forgotten: TakeDown must not signal or
        // wait for a number the system may give out again.
        if (::waitpid(fs.m_daemon, &status, WNOHANG) == fs.m_daemon) {
            fs.m_daemon = -1;
            fs.m_missing = "FAILED: slowfs ended without mounting: " + ReadAll(log);
            return fs;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    fs.m_missing = "FAILED: slowfs did not mount within 20 s: " + ReadAll(log);
    return fs;
}

void SlowFileSystem::Hold(const std::string& kind) const {
    Touch(m_control + "/hold-" + kind);
}

void SlowFileSystem::Unhold(const std::string& kind) const {
    ::unlink((m_control + "/hold-" + kind).c_str());
}

// Nothing here removes the go file, so a Hold made after it has no effect for the rest of the
// mount's life.
void SlowFileSystem::Release() const {
    Touch(m_control + "/go");
}

void SlowFileSystem::FailEach(const std::string& kind, const std::string& error) const {
    std::ofstream(m_control + "/fail-" + kind) << error << '\n';
}

void SlowFileSystem::StopFailing(const std::string& kind) const {
    ::unlink((m_control + "/fail-" + kind).c_str());
}

bool SlowFileSystem::Blocked(const std::string& kind) const {
    return PathExists(m_control + "/hung-" + kind);
}

long SlowFileSystem::WaitUntilBlocked(const std::string& kind, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The marker is read before the clock is looked at, so even a timeout of 0 checks once.
    do {
        // The daemon renames the marker into place whole.
        const std::string number = ReadAll(m_control + "/hung-" + kind);
        if (!number.empty()) {
            return std::atol(number.c_str());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
}

void SlowFileSystem::TakeDown() {
    if (!m_control.empty()) {
        Release();
    }
    if (m_mounted) {
        bool unmounted = false;
        // A plain unmount is refused while a file is open, so up to 20 tries, 50 ms apart, give
        // released calls about a second to finish.
        for (int attempt = 0; attempt < 20 && !unmounted; ++attempt) {
            unmounted = ChildProgram::Run({Fusermount(), "-u", m_mountPoint}).status == 0;
            if (!unmounted) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        if (!unmounted) {
            // Something still holds it: the daemon is ended, which ends its blocked calls and,
            // as it lets go of /dev/fuse, answers whatever still waits on the mount; the mount
            // is then detached.
            ::kill(m_daemon, SIGTERM);
        }
        m_mounted = !unmounted;
    }
    if (m_daemon > 0) {
        int status = 0;
        bool ended = false;
        // At 20 ms a turn the daemon has about 2 s to end by itself before SIGKILL at turn 100,
        // then about 2 s more before the wait blocks.
        for (int attempt = 0; attempt < 200 && !ended; ++attempt) {
            ended = ::waitpid(m_daemon, &status, WNOHANG) == m_daemon;
            if (!ended) {
                if (attempt == 100) {
                    ::kill(m_daemon, SIGKILL);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        if (!ended) {
            ::waitpid(m_daemon, &status, 0);
        }
        m_daemon = -1;
    }
    // Still set only when the plain unmounts failed. With -z the mount is detached even while in
    // use, and this comes before remove_all, which would otherwise walk into it.
    if (m_mounted) {
        ChildProgram::Run({Fusermount(), "-u", "-z", m_mountPoint});
        m_mounted = false;
    }
    if (!m_work.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_work, ignored);
        m_work.clear();
    }
}

}  // namespace nomvex::test
