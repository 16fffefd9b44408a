#pragma once

#include <dirent.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nomvex::forms {

// One open folder, read entry by entry. Every folder the program lists is read through it.
// The folder stays open for the reader's life, and its descriptor (Fd) with it, so that
// whatever the caller does after reading names the same folder even when its path has
// meanwhile been renamed or replaced. Failures are kept as errno values, never thrown.
class DirectoryReader {
public:
    struct Entry {
        std::string_view name;  // valid until the next call of Next or ReadAgain
        unsigned char type;     // d_type: DT_REG, DT_DIR, DT_LNK ..., or DT_UNKNOWN
    };

    // No folder: not open, and no error.
    DirectoryReader() = default;
    // Opens the folder at path, following symbolic links.
    explicit DirectoryReader(const std::string& path);
    // Opens an entry of the folder open as dirfd, "." for that folder itself, with a
    // descriptor of its own: reading never moves dirfd's place, and dirfd stays the
    // caller's to close.
    DirectoryReader(int dirfd, const std::string& name);
    ~DirectoryReader();
    DirectoryReader(DirectoryReader&& other) noexcept;
    DirectoryReader& operator=(DirectoryReader&& other) noexcept;
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    bool IsOpen() const { return m_dir != nullptr; }
    // The errno value of the failed open or of the read that ended the entries early; 0 when
    // there was none.
    int Error() const { return m_error; }
    // The open folder's descriptor, -1 when it is not open. Owned by the reader.
    int Fd() const;

    // The next entry, "." and ".." left out; none at the end, after a failed read (Error
    // says which, and the entries stop there) and when the folder is not open.
    std::optional<Entry> Next();
    // Starts over; the entries read next are the folder's as it is now. They are read
    // through a fresh descriptor opened relative to the kept one, which is never moved back:
    // some FUSE file systems (smbnetfs) fail a rewound folder's next read with EIO and hang
    // the mount. A folder that has been removed since it was opened has none, and Error is
    // then ENOENT. Fd stays the descriptor first opened.
    void ReadAgain();

    // The kind of entry, with a symbolic link followed and a kind the file system does not
    // report looked up: DT_REG, DT_DIR, ...; DT_UNKNOWN for a dangling link or an entry that
    // cannot be looked at.
    unsigned char FollowedType(const Entry& entry) const;

private:
    // A folder stream, closed with its descriptor when it goes.
    struct CloseDir {
        void operator()(DIR* dir) const { ::closedir(dir); }
    };
    using OwnedDir = std::unique_ptr<DIR, CloseDir>;

    // Opens a stream on fd, which it then owns; closes fd when that fails.
    static OwnedDir Adopt(int fd, int& error);
    // Where Next reads: the kept folder for the first pass, then the pass of the last
    // ReadAgain.
    DIR* Reading() const { return m_pass ? m_pass.get() : m_dir.get(); }

    OwnedDir m_dir;
    OwnedDir m_pass;  // its descriptor came from openat(Fd(), "."); goes before m_dir
    int m_error = 0;
};

}  // namespace nomvex::forms
