/*
 * Maps a mount to the fixed table row that says which rename steps refuse a taken name there. Find
 * goes by the mount's type, first by exact match and then by family; FindByMagic turns a statfs
 * number into a type name and asks Find, so both end in the same rows. The rows are static
 * constants, so a pointer to one stays good for the whole program.
 */
#include "ShareGuarantees.h"

#include <array>

namespace nomvex::rename {

namespace {

constexpr std::string_view kAnyFuse = "fuse";

// Kept in step with docs/change-list.md, which gives each row's reasons at length.
constexpr std::array kTable = {
    ShareGuarantees::Row{"fuse.sshfs", false, true, true, false,
                         "the SFTP server's own link and O_EXCL open refuse a taken name; the "
                         "flag is not passed on"},
    ShareGuarantees::Row{"fuse.bindfs", false, true, true, false,
                         "link and exclusive open are the kernel's own calls on the folder "
                         "underneath; the flag is not passed on"},
    ShareGuarantees::Row{"fuseblk", false, true, true, false,
                         "the daemon alone holds the block device (exFAT, NTFS), so what it "
                         "refuses nobody else can take meanwhile"},
    ShareGuarantees::Row{"fuse.exfat", false, true, true, false,
                         "as fuseblk: the daemon alone holds its image"},
    ShareGuarantees::Row{"fuse.gvfsd-fuse", false, false, false, true,
                         "the flag is a look-up, then a rename that replaces; an SMB share's own "
                         "exclusive create, through GIO, is refused by the server"},
    ShareGuarantees::Row{"fuse.smbnetfs", false, false, false, false,
                         "its exclusive create truncates a file that appeared on the server; "
                         "no links, the flag is a look-up"},
    ShareGuarantees::Row{"cifs", false, false, false, false,
                         "the client's rename asks the server to replace, the flag is checked "
                         "against the client's cache only; nothing documented for the rest"},
    ShareGuarantees::Row{"smb3", false, false, false, false, "as cifs"},
    ShareGuarantees::Row{"nfs", false, true, false, false,
                         "the server's LINK refuses a taken name; exclusive create needs NFSv3 "
                         "and this row cannot tell the version; the client refuses the flag"},
    ShareGuarantees::Row{"nfs4", false, true, true, false,
                         "the server's LINK and its exclusive OPEN refuse a taken name; the "
                         "client refuses the flag"},
    ShareGuarantees::Row{kAnyFuse, false, false, false, false,
                         "a FUSE daemon not known here: nothing it answers is trusted"},
};

constexpr long kFuseMagic = 0x65735546;
constexpr long kCifsMagic = static_cast<long>(0xFF534D42u);
constexpr long kSmb2Magic = static_cast<long>(0xFE534D42u);
constexpr long kNfsMagic = 0x6969;

}  // namespace

std::span<const ShareGuarantees::Row> ShareGuarantees::Table() {
    return kTable;
}

const ShareGuarantees::Row* ShareGuarantees::Find(std::string_view type) {
    for (const Row& row : kTable) {
        if (row.type == type) {
            return &row;
        }
    }
    if (type.starts_with("fuseblk.")) {
        // Takes a type such as "fuseblk.abc" to the shared row, which the loop of the second call
        // finds. Without that row the answer would be null, as for a local file system.
        return Find("fuseblk");  // the daemon still holds its device alone, whatever its name
    }
    if (type == kAnyFuse || type.starts_with("fuse.")) {
        // An unlisted daemon, "fuse.abc" say, gets the general row. That row has to stay in the
        // table: the call for "fuse" itself would come back here without end if the loop did not
        // find it.
        return Find(kAnyFuse);
    }
    return nullptr;
}

const ShareGuarantees::Row* ShareGuarantees::FindByMagic(long magic) {
    // statfs gives the magic as a signed word: compare the low 32 bits.
    switch (static_cast<unsigned long>(magic) & 0xFFFFFFFFu) {
        case static_cast<unsigned long>(kFuseMagic):
            // The number does not name the daemon, so a daemon's own row is not reached this way.
            return Find(kAnyFuse);
        // These two have the top bit set, so a signed 32-bit word widened to 64 bits arrives as
        // 0xFFFFFFFFFF534D42; masked on both sides it is 0xFF534D42 again. The FUSE and NFS
        // numbers are too small to need it.
        case static_cast<unsigned long>(kCifsMagic) & 0xFFFFFFFFu:
        case static_cast<unsigned long>(kSmb2Magic) & 0xFFFFFFFFu:
            return Find("cifs");
        case static_cast<unsigned long>(kNfsMagic):
            // The NFS versions share this number, so the row that promises less is taken: "nfs",
            // without exclusive create.
            return Find("nfs");
        default:
            return nullptr;
    }
}

}  // namespace nomvex::rename
