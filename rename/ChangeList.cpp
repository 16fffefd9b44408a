#include "ChangeList.h"

#include "base/NameFolding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace nomvex::rename {

namespace {

constexpr std::size_t kFlushSize = 64 * 1024;

// Whether a name can stand for "files.txt" on some file system: it folds to it. Only such a
// name costs a system call. Every name is looked at in a run, so the usual ASCII name is
// compared without folding it.
bool CanNameTheList(std::string_view name) {
    constexpr std::string_view list = ChangeList::kFileName;
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        return name.size() == list.size() &&
               std::equal(name.begin(), name.end(), list.begin(), [](char a, char b) {
                   return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
               });
    }
    // A character folds to at most four bytes' worth less; beyond that no folding matches.
    return name.size() <= 4 * list.size() && base::FoldName(name) == list;
}

}  // namespace

ChangeList::ChangeList(int dirfd) {
    if (dirfd < 0) {
        return;
    }
    const std::string name(kFileName);
    struct stat st;
    // Looking first keeps a device or a pipe from being opened at all.
    if (::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
        return;
    }
    // O_NOFOLLOW and O_NONBLOCK hold even if the entry changed since the look.
    const int fd =
        ::openat(dirfd, name.c_str(),
                 O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        return;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    m_buffer.reserve(kFlushSize + 1024);
}

ChangeList::~ChangeList() {
    Close();
}

bool ChangeList::IsThisList(int dirfd, const std::string& name) const {
    if (m_fd < 0 || !CanNameTheList(name)) {
        return false;
    }
    struct stat st;
    return ::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == m_device &&
           st.st_ino == m_inode;
}

void ChangeList::AddLine(std::string_view oldName, std::string_view newName) {
    if (m_fd < 0) {
        return;
    }
    m_buffer.append(oldName).append(kSeparator).append(newName).append(kLineEnd);
    if (m_buffer.size() >= kFlushSize) {
        Flush();
    }
}

void ChangeList::Flush() {
    std::size_t written = 0;
    while (m_fd >= 0 && written < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + written, m_buffer.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Disk full or a failing medium: the run goes on without its list.
            ::close(m_fd);
            m_fd = -1;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    m_buffer.clear();
}

void ChangeList::Close() {
    if (m_fd < 0) {
        return;
    }
    Flush();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

}  // namespace nomvex::rename
