#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace nomvex::rename {

class FileCalls;
class ShareReservations;

// Which of the ways a folder's file system is trusted to keep: each refuses a taken name in
// the same step only where what holds the files (not a daemon's or a client's own view)
// refuses it (ShareGuarantees). With share, reservations are made on the share's server
// rather than through the mount.
struct TrustedWays {
    bool noReplaceFlag = true, link = true, reservation = true;
    ShareReservations* share = nullptr;
};

// Renames entries of one open folder without ever replacing an existing file, on any file
// system Linux mounts. Nothing is ever copied.
//
// The way is chosen once for the folder, from what the folder answers for probes of our own,
// never from one file's error: the kernel's no-replace rename; where the folder does not know that
// flag, a hard link to the new name (which refuses an existing name by itself), then the old name
// moved to a hidden name of the run's own, and that name removed only while it is the file at
// the new name: a file that another program moved onto the old name meanwhile goes back to it,
// never replacing, so it is never unlinked. Where a probe's two links report two inode numbers
// (sshfs) nothing can be compared, and the old name is unlinked right after the link. Where it
// has no hard links either, as a fresh probe of our own shows, a
// reservation: the new name is created empty and exclusively, checked to still be that
// empty file right before the plain rename onto it, and removed only while it still is our
// own when the rename does not happen. Runs of the program are kept from meeting in one
// folder by the folder lock that the engine holds (FolderLock).
//
// Where the folder folds case, as its own probe shows, a rename between two spellings of one
// name goes through a hidden temporary name, and on to the new name only when that then
// names nothing; otherwise the file goes back to its old name and the rename fails.
class NoReplaceRename {
public:
    // ShareReservation: a reservation made on the share's server; None: no way is trusted,
    // and every rename fails with ENOTSUP.
    enum class Way { NoReplaceFlag, LinkThenUnlink, Reservation, ShareReservation, None };
    // The prefix of every hidden name the renamer makes; a file list never shows them.
    static constexpr const char* kHiddenPrefix = ".nomvex-";

    // The start of the hidden names that the link way moves old names to; the run's id and
    // the entry's index follow (".nomvex-link-<run>-<index>").
    static constexpr const char* kLinkPrefix = ".nomvex-link-";

    NoReplaceRename(FileCalls& calls, int dirfd);

    // Before the first rename: only these ways are taken; the folder's probes choose among
    // them. Without it every way may be.
    void Trust(const TrustedWays& ways);

    // Returns 0 or the errno value of the failure; EEXIST when the new name is taken. index:
    // the entry's place in the run, carried by the hidden name the link way uses.
    int Rename(const std::string& from, const std::string& to, std::size_t index);
    int Rename(const std::string& from, const std::string& to) { return Rename(from, to, 0); }

    // Whether the folder treats names that differ in the case of ASCII letters as one name.
    // Asked of the folder once, the first time it matters.
    bool FoldsCase();

    Way CurrentWay() const { return m_way; }
    // Set when a file could neither reach its new name nor go back to its old one after a
    // detour: the hidden name it was left under. Cleared by the next Rename.
    const std::string& Stranded() const { return m_stranded; }
    // Set when the last Rename succeeded, but another program had moved a file onto the old
    // name between the link and the move: where that file is now, the old name again, or the
    // hidden name it was left under when the old name had been taken once more.
    const std::string& OtherFile() const { return m_otherFile; }
    // This run's hidden link names start so: kLinkPrefix, the run's id and a '-'. A journal
    // may keep it, so that whoever finds such a name can tell the run that left it.
    const std::string& LinkNamePrefix() const { return m_linkPrefix; }
    // Whether the folder's links report one inode number for both names, as a probe showed;
    // nothing until the link way first linked a file.
    std::optional<bool> LinksComparable() const { return m_sameInode; }

private:
    int Move(const std::string& from, const std::string& to);
    int Reserve(const std::string& from, const std::string& to);
    // After linking from to to: takes the old name away.
    int MoveAwayOldName(const std::string& from, const std::string& to);
    // Puts the file under hidden back under name without replacing anything.
    void PutBack(const std::string& hidden, const std::string& name);
    bool SameFile(const std::string& a, const std::string& b);
    bool LinksShareInode();
    // Removes hidden link names that earlier runs left where they still name the file of a
    // name in the folder that is no hidden name of ours.
    void RemoveLeftovers();
    int ReserveOnShare(const std::string& from, const std::string& to);
    // The first trusted way after this one.
    Way After(Way way) const;
    int ThroughTemporary(const std::string& from, const std::string& to);
    bool HasFlag();
    bool HasLinks();
    // The folder's answer for a fresh probe of ours given to one call with a second hidden
    // name; both are removed after. -1 when no probe could be made.
    int AskWithProbe(int (FileCalls::*call)(int, const char*, const char*));
    // Creates a hidden empty file of our own exclusively; empty when that fails.
    std::string NewProbe();
    std::string HiddenName(const char* kind);

    FileCalls& m_calls;
    int m_dirfd;
    Way m_way = Way::NoReplaceFlag;
    TrustedWays m_trusted;
    std::optional<bool> m_hasFlag;
    std::optional<bool> m_hasLinks;
    std::optional<bool> m_foldsCase;
    std::optional<bool> m_sameInode;
    unsigned m_hidden = 0;
    std::size_t m_index = 0;
    std::string m_linkPrefix;
    std::string m_stranded;
    std::string m_otherFile;
};

}  // namespace nomvex::rename
