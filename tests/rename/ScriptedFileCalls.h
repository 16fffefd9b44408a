#pragma once

#include "rename/ChangeList.h"
#include "rename/FileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace nomvex::rename::test {

// The real system calls, each written to a log, with chosen failures: a file system that
// does not know RENAME_NOREPLACE, or has no hard links, one file that refuses, a disk that
// fills up, or another program acting in the folder at a chosen moment. Hidden names the
// run makes itself are logged with the process number written as PID.
class ScriptedFileCalls : public FileCalls {
public:
    int noReplaceFails = 0;  // errno for every renameat2, or 0 for the real call
    int linkFails = 0;       // errno for every linkat, or 0 for the real call
    // errno for the call of that kind that renames or links this entry
    std::map<std::string, int> noReplaceFailsFor, linkFailsFor, renameFailsFor;
    std::string unlinkFailsFor;               // a name whose unlinking fails with EBUSY
    std::map<std::string, int> openFailsFor;  // errno for opening this name
    int writeFails = 0;                       // errno for writes once writeLimit bytes went
    std::size_t writeLimit = 0;
    int fsyncFails = 0;
    int closeListFails = 0;  // errno for closing the descriptor the change list is written to
    int handleFails = 0;     // errno for every name_to_handle_at, or 0 for the real call
    unsigned fsType = 0;     // the file system type that fstatfs gives, or 0 for the real one
    // Runs before each renameat2, with the number of renameat2 calls made before it.
    std::function<void(std::size_t made)> beforeNoReplace;
    // Runs after an exclusive create of a name that is no hidden name of the run's own.
    std::function<void(const std::string& name)> afterReserve;
    // Runs before every call, with the call's line as the log shows it: another program acting
    // in the folder between two calls, or a kill (a throw) before one.
    std::function<void(const std::string& line)> beforeCall;
    // renameat refuses a taken name with EEXIST, as some network file systems' rename does.
    bool renameNeverReplaces = false;
    // Every name of a file reports an inode number of its own and one link, as on sshfs.
    bool linksLookApart = false;
    std::vector<std::string> log;

    int RenameNoReplace(int dirfd, const char* from, const char* to) override {
        Log("renameat2 " + Shown(from) + " " + Shown(to));
        if (beforeNoReplace) {
            beforeNoReplace(m_noReplaceMade);
        }
        ++m_noReplaceMade;
        if (const int rc = Scripted(noReplaceFailsFor, from)) {
            return rc;
        }
        return noReplaceFails ? noReplaceFails : FileCalls::RenameNoReplace(dirfd, from, to);
    }
    int Link(int dirfd, const char* from, const char* to) override {
        Log("link " + Shown(from) + " " + Shown(to));
        if (const int rc = Scripted(linkFailsFor, from)) {
            return rc;
        }
        return linkFails ? linkFails : FileCalls::Link(dirfd, from, to);
    }
    int Unlink(int dirfd, const char* name) override {
        Log("unlink " + Shown(name));
        return name == unlinkFailsFor ? EBUSY : FileCalls::Unlink(dirfd, name);
    }
    int Rename(int dirfd, const char* from, const char* to) override {
        Log("rename " + Shown(from) + " " + Shown(to));
        if (const int rc = Scripted(renameFailsFor, from)) {
            return rc;
        }
        struct stat st;
        if (renameNeverReplaces && ::fstatat(dirfd, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            return EEXIST;
        }
        return FileCalls::Rename(dirfd, from, to);
    }
    int StatNoFollow(int dirfd, const char* name, struct stat& st) override {
        Log("stat " + Shown(name));
        const int rc = FileCalls::StatNoFollow(dirfd, name, st);
        if (rc == 0 && linksLookApart && S_ISREG(st.st_mode)) {
            st.st_ino ^= std::hash<std::string>{}(name) << 20;
            st.st_nlink = 1;
        }
        return rc;
    }
    int Open(int dirfd, const char* name, int flags, mode_t mode, int& fd) override {
        Log("open " + Shown(name));
        if (const auto it = openFailsFor.find(name); it != openFailsFor.end()) {
            return it->second;
        }
        const int rc = FileCalls::Open(dirfd, name, flags, mode, fd);
        if (rc == 0 && std::string_view(name) == ChangeList::kHiddenName) {
            m_listFd = fd;
        }
        if (rc == 0 && (flags & O_EXCL) && !IsOwnHidden(name) && afterReserve) {
            afterReserve(name);
        }
        return rc;
    }
    int Write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        Log("write");
        if (writeFails && m_written + size > writeLimit) {
            // A disk that fills up takes what fits, then refuses.
            written = 0;
            if (m_written < writeLimit) {
                FileCalls::Write(fd, data, writeLimit - m_written, written);
                m_written += written;
                return 0;
            }
            return writeFails;
        }
        const int rc = FileCalls::Write(fd, data, size, written);
        m_written += written;
        return rc;
    }
    int Fsync(int fd) override {
        Log("fsync");
        return fsyncFails ? fsyncFails : FileCalls::Fsync(fd);
    }
    int Close(int fd) override {
        Log("close");
        const int rc = FileCalls::Close(fd);
        if (fd == m_listFd) {
            m_listFd = -1;
            return closeListFails ? closeListFails : rc;
        }
        return rc;
    }
    int Truncate(int fd) override {
        Log("truncate");
        return FileCalls::Truncate(fd);
    }
    int Stat(int fd, struct stat& st) override {
        Log("fstat");
        return FileCalls::Stat(fd, st);
    }
    int LockExclusive(int fd) override {
        Log("lock");
        return FileCalls::LockExclusive(fd);
    }
    int NameToHandle(int dirfd, const char* name, struct file_handle& handle, int flags) override {
        Log("handle " + Shown(name));
        return handleFails ? handleFails : FileCalls::NameToHandle(dirfd, name, handle, flags);
    }
    int StatFs(int fd, struct statfs& st) override {
        Log("statfs");
        const int rc = FileCalls::StatFs(fd, st);
        if (rc == 0 && fsType != 0) {
            st.f_type = static_cast<decltype(st.f_type)>(fsType);
        }
        return rc;
    }

    int ListNames(int dirfd, std::vector<std::string>& names) override {
        Log("list");
        return FileCalls::ListNames(dirfd, names);
    }

    // How many logged calls start with this word.
    std::size_t Count(const std::string& call) const {
        std::size_t n = 0;
        for (const auto& line : log) {
            n += line.compare(0, call.size() + 1, call + " ") == 0 || line == call;
        }
        return n;
    }

private:
    static bool IsOwnHidden(const std::string& name) { return name.rfind(".nomvex-", 0) == 0; }
    static std::string Shown(const std::string& name) {
        const std::string pid = "-" + std::to_string(::getpid()) + "-";
        std::string shown = name;
        if (const auto at = shown.find(pid); IsOwnHidden(shown) && at != std::string::npos) {
            shown.replace(at, pid.size(), "-PID-");
        }
        return shown;
    }
    static int Scripted(const std::map<std::string, int>& fails, const std::string& name) {
        const auto it = fails.find(name);
        return it != fails.end() ? it->second : 0;
    }
    void Log(std::string line) {
        if (beforeCall) {
            beforeCall(line);
        }
        log.push_back(std::move(line));
    }

    int m_listFd = -1;
    std::size_t m_written = 0;
    std::size_t m_noReplaceMade = 0;
};

}  // namespace nomvex::rename::test
