#pragma once

#include <span>
#include <string_view>

namespace nomvex::rename {

// What a mount's file system really guarantees about a name that is taken, by the mount's
// type as /proc/self/mountinfo gives it (for FUSE, "fuse." and the daemon, or "fuseblk"). Each
// step counts only when whatever holds the files refuses a taken name in that same step; a
// step that the daemon or the network client checks against its own view first and then
// carries out without that condition counts as nothing, since another client can take the
// name in between.
//
// Local kernel file systems are not in the table: there the kernel itself refuses, and the
// folder's own probes choose the way (NoReplaceRename). Every FUSE daemon that is not in it
// guarantees nothing.
class ShareGuarantees {
public:
    struct Row {
        std::string_view type;
        bool noReplaceFlag;    // renameat2 with RENAME_NOREPLACE is refused where the files are
        bool link;             // linkat onto a taken name is refused where the files are
        bool exclusiveCreate;  // O_CREAT | O_EXCL onto a taken name is refused there
        // The share's own server is reached through GIO (gvfs), whose exclusive create there
        // the server refuses for a taken name.
        bool throughGio;
        std::string_view why;  // what the row rests on
    };

    static std::span<const Row> Table();
    // The row for a mount's type; for a FUSE type not in the table, the row that guarantees
    // nothing ("fuse"); null for a local kernel file system, which probes its own way.
    static const Row* Find(std::string_view type);
    // The row for a file system known only by its statfs magic number, when mountinfo had no
    // line for its device; null as for Find.
    static const Row* FindByMagic(long magic);
};

}  // namespace nomvex::rename
