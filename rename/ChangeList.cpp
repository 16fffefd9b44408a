#include "ChangeList.h"

#include "FileCalls.h"
#include "base/NameFolding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <vector>

namespace nomvex::rename {

namespace {

// Large enough that a run makes one write for hundreds of lines, small enough to cost
// little memory.
constexpr std::size_t kFlushSize = 16 * 1024;
constexpr int kOpenFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;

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

ChangeList::ChangeList(int dirfd, FileCalls& calls, int folderError)
    : m_calls(calls), m_dirfd(dirfd) {
    if (dirfd < 0) {
        m_error = folderError != 0 ? folderError : EBADF;
        return;
    }
    if (Create()) {
        m_state = State::Open;
        m_buffer.reserve(kFlushSize + 1024);
    }
}

bool ChangeList::Create() {
    const std::string name(kFileName), hidden(kHiddenName);
    struct stat st;
    // Looking first keeps a device, a pipe, a folder or a link from ever being replaced.
    if (const int rc = m_calls.StatNoFollow(m_dirfd, name.c_str(), st); rc == 0) {
        if (!S_ISREG(st.st_mode)) {
            m_error = kNotRegular;
            return false;
        }
        m_oldThere = true;
        m_oldDevice = st.st_dev;
        m_oldInode = st.st_ino;
    }
    int fd = -1;
    int rc = m_calls.Open(m_dirfd, hidden.c_str(), kOpenFlags, 0666, fd);
    if (rc == EEXIST && m_calls.StatNoFollow(m_dirfd, hidden.c_str(), st) == 0 &&
        S_ISREG(st.st_mode)) {
        // Left by a run killed before its list was in place: ours, and of no use now.
        rc = m_calls.Unlink(m_dirfd, hidden.c_str());
        if (rc == 0) {
            rc = m_calls.Open(m_dirfd, hidden.c_str(), kOpenFlags, 0666, fd);
        }
    }
    if (rc != 0) {
        m_error = rc;
        return false;
    }
    m_fd = fd;
    m_written = true;
    // The hidden name spelt in other case finds the file only where the folder folds case.
    std::string other = hidden;
    for (char& c : other) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    m_foldsCase = m_calls.StatNoFollow(m_dirfd, other.c_str(), st) == 0;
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
    if (!m_written || !CanNameTheList(name)) {
        return false;
    }
    if (name == kFileName) {
        return true;
    }
    if (!foldsCase && !m_foldsCase) {
        return false;  // another file, beside files.txt
    }
    // A case-folding file system may give each spelling of one name its own inode number.
    struct stat st;
    if (NamesTheList(name) || (m_oldThere && m_calls.StatNoFollow(dirfd, name.c_str(), st) == 0 &&
                               st.st_dev == m_oldDevice && st.st_ino == m_oldInode)) {
        m_spelling = name;
        return true;
    }
    return false;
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
    Seal();
    if (m_written) {
        m_written = false;
        PutInPlace();
    }
}

void ChangeList::Seal() {
    if (m_fd >= 0) {
        Flush();
    }
    if (m_fd >= 0) {
        if (const int rc = m_calls.Fsync(m_fd); rc != 0) {
            Fail(rc);
        } else {
            const int closed = m_calls.Close(m_fd);
            m_fd = -1;
            m_state = closed == 0 ? State::Complete : State::Incomplete;
            m_error = closed;
        }
    }
}

std::string ChangeList::Target() const {
    if (!m_spelling.empty() || !m_foldsCase || !m_oldThere) {
        return m_spelling.empty() ? std::string(kFileName) : m_spelling;
    }
    // Not among the entries: the folder tells how the old list is spelt. Renaming onto
    // another spelling would give it that one on some file systems.
    std::vector<std::string> names;
    if (m_calls.ListNames(m_dirfd, names) == 0) {
        for (auto& name : names) {
            if (NamesTheList(name)) {
                return std::move(name);
            }
        }
    }
    return std::string(kFileName);
}

void ChangeList::PutInPlace() {
    const std::string hidden(kHiddenName), target = Target();
    struct stat st;
    int rc = 0;
    bool oldRemoved = false;
    if (m_calls.StatNoFollow(m_dirfd, target.c_str(), st) == 0 && !S_ISREG(st.st_mode)) {
        rc = kNotRegular;  // made a link, a folder ... during the run: left alone
    } else {
        rc = m_calls.Rename(m_dirfd, hidden.c_str(), target.c_str());
        // A network file system whose rename never replaces: the old list's name goes first,
        // but only while it still is the old list.
        if ((rc == EEXIST || rc == ENOTEMPTY) && m_oldThere &&
            m_calls.StatNoFollow(m_dirfd, target.c_str(), st) == 0 && S_ISREG(st.st_mode) &&
            st.st_dev == m_oldDevice && st.st_ino == m_oldInode &&
            m_calls.Unlink(m_dirfd, target.c_str()) == 0) {
            oldRemoved = true;
            rc = m_calls.Rename(m_dirfd, hidden.c_str(), target.c_str());
        }
    }
    if (rc != 0) {
        // Once the old list is gone, the new one under its hidden name is the only list
        // there: it stays.
        if (!oldRemoved) {
            m_calls.Unlink(m_dirfd, hidden.c_str());
        }
        m_state = State::NotCreated;
        m_error = rc;
    }
}

}  // namespace nomvex::rename
