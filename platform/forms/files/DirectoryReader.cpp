/*
 * Lists a folder through POSIX descriptors and directory streams. The constructors and ReadAgain
 * each open a descriptor and pass it to Adopt, which makes a stream of it or stores errno. The
 * first stream stays open to pin the folder, while later passes read through a second one. Next
 * stops at a stored error until ReadAgain clears it, and FollowedType looks names up against the
 * first descriptor.
 */
#include "DirectoryReader.h"

#include "base/OwnedFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <utility>

namespace nomvex::forms {

namespace {

// Turns the file type bits of st_mode into the d_type values that readdir gives, so FollowedType
// answers in the same terms either way.
unsigned char TypeOfMode(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFREG:
            return DT_REG;
        case S_IFDIR:
            return DT_DIR;
        case S_IFLNK:
            return DT_LNK;
        case S_IFIFO:
            return DT_FIFO;
        case S_IFSOCK:
            return DT_SOCK;
        case S_IFCHR:
            return DT_CHR;
        case S_IFBLK:
            return DT_BLK;
        default:
            return DT_UNKNOWN;
    }
}

}  // namespace

DirectoryReader::DirectoryReader(const std::string& path) {
    m_dir = Adopt(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), m_error);
}

DirectoryReader::DirectoryReader(int dirfd, const std::string& name) {
    m_dir = Adopt(::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), m_error);
}

DirectoryReader::OwnedDir DirectoryReader::Adopt(int fd, int& error) {
    base::OwnedFd<> owned(fd);
    if (!owned.IsOpen()) {
        error = errno;
        return nullptr;
    }
    OwnedDir dir(::fdopendir(owned.Get()));
    if (!dir) {
        error = errno;  // before owned closes the descriptor
        return nullptr;
    }
    static_cast<void>(owned.Release());  // the stream's now
    return dir;
}

DirectoryReader::~DirectoryReader() = default;

// The source is left closed with EBADF, which tells it from a default reader, closed without an
// error.
DirectoryReader::DirectoryReader(DirectoryReader&& other) noexcept
    : m_dir(std::move(other.m_dir)),
      m_pass(std::move(other.m_pass)),
      m_error(std::exchange(other.m_error, EBADF)) {}

DirectoryReader& DirectoryReader::operator=(DirectoryReader&& other) noexcept {
    if (this != &other) {
        m_pass = std::move(other.m_pass);
        m_dir = std::move(other.m_dir);
        m_error = std::exchange(other.m_error, EBADF);
    }
    return *this;
}

int DirectoryReader::Fd() const {
    return m_dir ? ::dirfd(m_dir.get()) : -1;
}

std::optional<DirectoryReader::Entry> DirectoryReader::Next() {
    if (m_dir == nullptr || m_error != 0) {
        return std::nullopt;
    }
    while (true) {
        // readdir tells its end from a failure only through errno.
        errno = 0;
        const dirent* entry = ::readdir(Reading());
        if (entry == nullptr) {
            if (errno != 0) {
                m_error = errno;
            }
            return std::nullopt;
        }
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") {
            return Entry{name, entry->d_type};
        }
    }
}

void DirectoryReader::ReadAgain() {
    if (m_dir == nullptr) {
        return;
    }
    m_pass.reset();
    // Adopt writes the error only when it fails, so the last pass's value must be cleared first or
    // Next would still return nothing. If the new open fails, Reading falls back to m_dir, but the
    // error then set keeps Next from reading it.
    m_error = 0;
    m_pass = Adopt(::openat(Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC), m_error);
    // A folder removed while it is open may still open and read as empty; its link count of
    // 0 tells it from a folder that is empty.
    struct stat st;
    if (m_error == 0 && ::fstat(Fd(), &st) == 0 && st.st_nlink == 0) {
        m_error = ENOENT;
    }
}

unsigned char DirectoryReader::FollowedType(const Entry& entry) const {
    if (entry.type != DT_LNK && entry.type != DT_UNKNOWN) {
        return entry.type;
    }
    struct stat st;
    // Flags of 0 make fstatat follow a link, so a link to a regular file gives DT_REG. The copy
    // supplies the ending NUL that a string_view does not promise.
    if (m_dir == nullptr || ::fstatat(Fd(), std::string(entry.name).c_str(), &st, 0) != 0) {
        return DT_UNKNOWN;
    }
    return TypeOfMode(st.st_mode);
}

}  // namespace nomvex::forms
