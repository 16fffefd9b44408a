/*
 * Picks how the files of a folder can be told apart, takes identities that way, compares them and
 * turns them into bytes and back. WayFor runs first, and the way it returns is what Take and
 * TakeFolder expect. m_kind says which of the other fields count, and both the comparison and the
 * byte form go by it.
 */
#include "FileIdentity.h"

#include "FileCalls.h"
#include "JournalBytes.h"

#include <fcntl.h>
#include <cerrno>
#include <cstring>
#include <new>

namespace nomvex::rename {

namespace {

constexpr std::uint32_t kFuse = 0x65735546;
constexpr std::uint32_t kFat = 0x4d44;
constexpr std::uint32_t kExfat = 0x2011BAB0;

// A file handle with the room for its bytes behind it.
class HandleRoom {
public:
    // The header is built at the start of m_room, so the handle's bytes run on into the room
    // behind it. handle_bytes tells the kernel how much it may fill there.
    HandleRoom() : m_head(new (m_room) struct file_handle) {
        m_head->handle_bytes = FileIdentity::kMaxHandle;
    }
    struct file_handle& Head() {
        return *m_head;
    }

private:
    // A plain byte array could lie at any address; the header needs its own alignment.
    alignas(struct file_handle) unsigned char m_room[sizeof(struct file_handle) +
                                                     FileIdentity::kMaxHandle];
    struct file_handle* m_head;
};

}  // namespace

// The order matters: FUSE is ruled out before a handle is tried, since one it gave would be taken
// as proof. FAT and exFAT are ruled out only after handles failed, so with working handles they
// still get Way::Handles.
FileIdentity::Way FileIdentity::WayFor(FileCalls& calls, int dirfd, FileIdentity& folder,
                                       std::uint32_t& fsType) {
    struct statfs fs;
    // When the type cannot be read it is 0, which matches none of the types below, so handles or
    // stat decide.
    fsType = calls.StatFs(dirfd, fs) == 0 ? static_cast<std::uint32_t>(fs.f_type) : 0;
    folder = FileIdentity();
    if (fsType == kFuse) {
        return Way::Unconfirmable;
    }
    if (TakeFolder(calls, dirfd, Way::Handles, folder) == 0) {
        return Way::Handles;
    }
    if (fsType == kFat || fsType == kExfat) {
        return Way::Unconfirmable;
    }
    // The answer is not needed: on failure folder stays of kind None, which equals nothing.
    TakeFolder(calls, dirfd, Way::Stat, folder);
    return Way::Stat;
}

// For handles the empty name makes Take ask about dirfd itself. Way::Unconfirmable ends in Take's
// EOPNOTSUPP.
int FileIdentity::TakeFolder(FileCalls& calls, int dirfd, Way way, FileIdentity& out) {
    if (way != Way::Stat) {
        return Take(calls, dirfd, "", way, out);
    }
    out.m_kind = Kind::None;
    struct stat st;
    if (const int rc = calls.Stat(dirfd, st); rc != 0) {
        return rc;
    }
    out.SetStat(st, false);
    return 0;
}

int FileIdentity::Take(FileCalls& calls, int dirfd, const char* name, Way way, FileIdentity& out) {
    // Cleared first, so that an early return never leaves an earlier identity in out.
    out.m_kind = Kind::None;
    if (way == Way::Handles) {
        HandleRoom room;
        struct file_handle& head = room.Head();
        const int flags = *name == '\0' ? AT_EMPTY_PATH : 0;
        if (const int rc = calls.NameToHandle(dirfd, name, head, flags); rc != 0) {
            return rc;
        }
        // Keeps the copy below within m_handle, whatever size an overriding NameToHandle reports.
        if (head.handle_bytes > kMaxHandle) {
            return EOVERFLOW;
        }
        out.m_kind = Kind::Handle;
        out.m_handleType = head.handle_type;
        out.m_handleSize = static_cast<std::uint8_t>(head.handle_bytes);
        std::memcpy(out.m_handle.data(), head.f_handle, head.handle_bytes);
        return 0;
    }
    if (way == Way::Stat) {
        struct stat st;
        if (const int rc = calls.StatNoFollow(dirfd, name, st); rc != 0) {
            return rc;
        }
        out.SetStat(st, true);
        return 0;
    }
    return EOPNOTSUPP;
}

const char* FileIdentity::TypeName(std::uint32_t fsType) {
    switch (fsType) {
        case kFuse:
            return "FUSE";
        case kFat:
            return "FAT";
        case kExfat:
            return "exFAT";
        default:
            return "unknown";
    }
}

void FileIdentity::SetStat(const struct stat& st, bool withContent) {
    m_kind = Kind::Stat;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    m_size = withContent ? static_cast<std::uint64_t>(st.st_size) : 0;
    m_seconds = withContent ? static_cast<std::uint64_t>(st.st_mtim.tv_sec) : 0;
    m_nanoseconds = withContent ? static_cast<std::uint32_t>(st.st_mtim.tv_nsec) : 0;
}

// Two identities of kind None are unequal, even one compared with itself, so a failed Take never
// confirms a file.
bool FileIdentity::operator==(const FileIdentity& other) const {
    if (m_kind != other.m_kind) {
        return false;
    }
    switch (m_kind) {
        case Kind::None:
            return false;  // nothing known is never the same
        case Kind::Handle:
            // The sizes are compared first, so memcmp reads the same length on both sides. Bytes
            // past m_handleSize may be left from an earlier Take and must not count.
            return m_handleType == other.m_handleType && m_handleSize == other.m_handleSize &&
                   std::memcmp(m_handle.data(), other.m_handle.data(), m_handleSize) == 0;
        case Kind::Stat:
            return m_device == other.m_device && m_inode == other.m_inode &&
                   m_size == other.m_size && m_seconds == other.m_seconds &&
                   m_nanoseconds == other.m_nanoseconds;
    }
    return false;
}

// The kind byte comes first and decides what follows: an 8-byte handle takes 1 + 4 + 1 + 8 = 14
// bytes, a Stat identity 1 + 4 * 8 + 4 = 37, and None just the one. ReadFrom must take the fields
// in this same order.
void FileIdentity::AppendTo(std::string& out) const {
    PutU8(out, static_cast<std::uint8_t>(m_kind));
    if (m_kind == Kind::Handle) {
        PutU32(out, static_cast<std::uint32_t>(m_handleType));
        PutU8(out, m_handleSize);
        out.append(reinterpret_cast<const char*>(m_handle.data()), m_handleSize);
    } else if (m_kind == Kind::Stat) {
        PutU64(out, m_device);
        PutU64(out, m_inode);
        PutU64(out, m_size);
        PutU64(out, m_seconds);
        PutU32(out, m_nanoseconds);
    }
}

std::optional<FileIdentity> FileIdentity::ReadFrom(ByteReader& in) {
    FileIdentity id;
    const std::uint8_t kind = in.U8();
    if (kind == static_cast<std::uint8_t>(Kind::Handle)) {
        id.m_kind = Kind::Handle;
        id.m_handleType = static_cast<std::int32_t>(in.U32());
        id.m_handleSize = in.U8();
        // The size byte can say up to 255 while m_handle holds 128, so it is checked before the
        // loop fills the array.
        if (id.m_handleSize > kMaxHandle) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < id.m_handleSize; ++i) {
            id.m_handle[i] = in.U8();
        }
    } else if (kind == static_cast<std::uint8_t>(Kind::Stat)) {
        id.m_kind = Kind::Stat;
        id.m_device = in.U64();
        id.m_inode = in.U64();
        id.m_size = in.U64();
        id.m_seconds = in.U64();
        id.m_nanoseconds = in.U32();
    } else if (kind != static_cast<std::uint8_t>(Kind::None)) {
        return std::nullopt;
    }
    // Asked once after all the fields, so that values read from bytes that ended too soon are not
    // handed out.
    if (!in.Ok()) {
        return std::nullopt;
    }
    return id;
}

}  // namespace nomvex::rename
