#include "ChangeList.h"

#include "FileCalls.h"
#include "base/NameFolding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>

namespace nomvex::rename {

namespace {

// Large enough that a run makes one write for hundreds of lines, small enough to cost
// little memory.
constexpr std::size_t kFlushSize = 16 * 1024;
constexpr int kOpenFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Whether a name can stand for "files.txt" on some file system: it folds to it. Every name
// is looked at in a run, so the usual ASCII name is compared without folding it.
bool CanNameTheList(std::string_view name) {
    if (base::IsAscii(name)) {
        return ChangeList::NamesTheList(name);
    }
    // A character folds to at most four bytes' worth less; beyond that no folding matches.
    constexpr std::string_view list = ChangeList::kFileName;
    return name.size() <= 4 * list.size() && base::FoldName(name) == list;
}

}  // namespace

ChangeList::ChangeList(int dirfd, FileCalls& calls, int folderError) : m_calls(calls) {
    if (dirfd < 0) {
        m_error = folderError != 0 ? folderError : EBADF;
        return;
    }
    if (Create(dirfd)) {
        m_state = State::Open;
        m_buffer.reserve(kFlushSize + 1024);
    }
}

bool ChangeList::Create(int dirfd) {
    const std::string name(kFileName);
    struct stat st;
    // Looking first keeps a device or a pipe from being opened at all.
    if (m_calls.StatNoFollow(dirfd, name.c_str(), st) == 0 && !S_ISREG(st.st_mode)) {
        m_error = kNotRegular;
        return false;
    }
    // O_NOFOLLOW and O_NONBLOCK hold even if the entry changed since the look.
    int fd = -1;
    if (const int rc = m_calls.Open(dirfd, name.c_str(), kOpenFlags, 0666, fd); rc != 0) {
        m_error = rc == ELOOP ? kNotRegular : rc;
        return false;
    }
    int rc = m_calls.Stat(fd, st);
    if (rc == 0 && !S_ISREG(st.st_mode)) {
        rc = kNotRegular;
    }
    if (rc == 0 && st.st_nlink > 1) {
        // Emptying it would empty every other name of the file. The name is taken away only
        // while it still is that file, and made anew exclusively.
        struct stat now;
        m_calls.Close(fd);
        fd = -1;
        rc = m_calls.StatNoFollow(dirfd, name.c_str(), now);
        if (rc == 0 && (now.st_dev != st.st_dev || now.st_ino != st.st_ino)) {
            rc = EEXIST;
        }
        if (rc == 0) {
            rc = m_calls.Unlink(dirfd, name.c_str());
        }
        if (rc == 0) {
            rc = m_calls.Open(dirfd, name.c_str(), kOpenFlags | O_EXCL, 0666, fd);
        }
        if (rc == 0) {
            rc = m_calls.Stat(fd, st);
        }
    }
    if (rc == 0) {
        rc = m_calls.Truncate(fd);
    }
    if (rc != 0) {
        if (fd >= 0) {
            m_calls.Close(fd);
        }
        m_error = rc;
        return false;
    }
    m_fd = fd;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    return true;
}

ChangeList::~ChangeList() {
    Close();
}

bool ChangeList::NamesTheList(std::string_view name) {
    constexpr std::string_view list = kFileName;
    return name.size() == list.size() &&
           std::equal(name.begin(), name.end(), list.begin(),
                      [](char a, char b) { return base::AsciiLower(a) == b; });
}

bool ChangeList::IsThisList(int dirfd, const std::string& name, bool foldsCase) const {
    if (m_fd < 0 || !CanNameTheList(name)) {
        return false;
    }
    // A case-folding file system may give each spelling of one name its own inode number.
    if (foldsCase && NamesTheList(name)) {
        return true;
    }
    struct stat st;
    return m_calls.StatNoFollow(dirfd, name.c_str(), st) == 0 && st.st_dev == m_device &&
           st.st_ino == m_inode;
}

void ChangeList::AddLine(std::string_view oldName, std::string_view newName) {
    if (m_fd < 0) {
        return;
    }
    AppendLine(m_buffer, oldName, newName);
    if (m_buffer.size() >= kFlushSize) {
        Flush();
    }
}

void ChangeList::AppendLine(std::string& text, std::string_view oldName, std::string_view newName) {
    text.append(oldName).append(kSeparator).append(newName).append(kLineEnd);
}

void ChangeList::Fail(int error) {
    // A full disk or a failing medium: the run goes on without the rest of its list.
    m_calls.Close(m_fd);
    m_fd = -1;
    m_state = State::Incomplete;
    m_error = error;
}

void ChangeList::Flush() {
    std::size_t done = 0;
    if (const int rc = m_calls.WriteAll(m_fd, m_buffer, done); rc != 0) {
        Fail(rc);
    }
    m_buffer.clear();
}

void ChangeList::Close() {
    if (m_fd < 0) {
        return;
    }
    Flush();
    if (m_fd < 0) {
        return;
    }
    if (const int rc = m_calls.Fsync(m_fd); rc != 0) {
        Fail(rc);
        return;
    }
    const int rc = m_calls.Close(m_fd);
    m_fd = -1;
    m_state = rc == 0 ? State::Complete : State::Incomplete;
    m_error = rc;
}

}  // namespace nomvex::rename
