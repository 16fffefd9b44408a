#pragma once

#include <sys/stat.h>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace nomvex::rename {

class ByteReader;
class FileCalls;

// What tells one file from every other of its file system, so that an undo moves only the
// file that a run renamed: the file handle where the file system gives one (it carries the
// inode's generation, so a new file that reuses a deleted file's inode number is told apart),
// and otherwise the device, inode number, size and modification time.
class FileIdentity {
public:
    enum class Kind : std::uint8_t { None = 0, Handle = 1, Stat = 2 };
    // How the files of one folder are told apart, chosen once for the folder.
    enum class Way : std::uint8_t { Handles = 1, Stat = 2, Unconfirmable = 3 };

    static constexpr std::size_t kMaxHandle = 128;

    // The way for the folder open as dirfd, from the folder's own answers: FUSE file systems
    // hand out their handles and inode numbers anew at every mount, and FAT and exFAT derive
    // inode numbers from where an entry lies, so neither confirms anything there. folder
    // gets the folder's own identity (without size and time, which its renames change) and
    // fsType the file system's type.
    static Way WayFor(FileCalls& calls, int dirfd, FileIdentity& folder, std::uint32_t& fsType);
    // The identity of the folder open as dirfd itself, taken the given way; its size and time
    // are left out, as its renames change them. Returns 0 or the errno value.
    static int TakeFolder(FileCalls& calls, int dirfd, Way way, FileIdentity& out);
    // The entry's identity, a symbolic link taken as itself. Returns 0 or the errno value;
    // out is of kind None when it failed.
    static int Take(FileCalls& calls, int dirfd, const char* name, Way way, FileIdentity& out);
    // A name for the file system type of an Unconfirmable way, for messages.
    static const char* TypeName(std::uint32_t fsType);

    Kind GetKind() const { return m_kind; }
    bool operator==(const FileIdentity& other) const;

    void AppendTo(std::string& out) const;
    // Nothing when the bytes are no identity.
    static std::optional<FileIdentity> ReadFrom(ByteReader& in);

private:
    void SetStat(const struct stat& st, bool withContent);

    Kind m_kind = Kind::None;
    std::int32_t m_handleType = 0;
    std::uint8_t m_handleSize = 0;
    std::array<unsigned char, kMaxHandle> m_handle{};
    std::uint64_t m_device = 0, m_inode = 0, m_size = 0, m_seconds = 0;
    std::uint32_t m_nanoseconds = 0;
};

}  // namespace nomvex::rename
