#include "NoReplaceRename.h"

#include "FileCalls.h"
#include "ShareReservations.h"
#include "base/NameFolding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace nomvex::rename {

namespace {

constexpr int kExclusive = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
constexpr int kAttempts = 16;

bool MeansNoLinks(int rc) {
    return rc == EPERM || rc == ENOTSUP || rc == EOPNOTSUPP;
}

// Whether two names may be spellings of one name on a case-folding file system. Every
// rename asks, so two ASCII names are compared without folding them.
bool MayBeOneName(std::string_view a, std::string_view b) {
    if (base::IsAscii(a) && base::IsAscii(b)) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return base::AsciiLower(x) == base::AsciiLower(y);
               });
    }
    return base::FoldName(a) == base::FoldName(b);
}

std::string SwapAsciiCase(std::string name) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return name;
}

}  // namespace

NoReplaceRename::NoReplaceRename(FileCalls& calls, int dirfd) : m_calls(calls), m_dirfd(dirfd) {
    // The process and the moment it started renaming: no other run, of this machine or
    // another one on a shared folder, has both.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char id[64];
    std::snprintf(id, sizeof id, "%ld.%llx%09ld-", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(now.tv_sec), static_cast<long>(now.tv_nsec));
    m_linkPrefix = std::string(kLinkPrefix) + id;
}

void NoReplaceRename::Trust(const TrustedWays& ways) {
    m_trusted = ways;
    m_way = ways.noReplaceFlag ? Way::NoReplaceFlag : After(Way::NoReplaceFlag);
}

NoReplaceRename::Way NoReplaceRename::After(Way way) const {
    if (way == Way::NoReplaceFlag && m_trusted.link) {
        return Way::LinkThenUnlink;
    }
    if (way == Way::NoReplaceFlag || way == Way::LinkThenUnlink) {
        if (m_trusted.share != nullptr) {
            return Way::ShareReservation;
        }
        if (m_trusted.reservation) {
            return Way::Reservation;
        }
    }
    return Way::None;
}

int NoReplaceRename::Rename(const std::string& from, const std::string& to, std::size_t index) {
    m_stranded.clear();
    m_otherFile.clear();
    m_index = index;
    if (from == to) {
        return 0;  // already carries that name
    }
    if (MayBeOneName(from, to) && FoldsCase()) {
        return ThroughTemporary(from, to);
    }
    return Move(from, to);
}

int NoReplaceRename::Move(const std::string& from, const std::string& to) {
    if (m_way == Way::NoReplaceFlag) {
        const int rc = m_calls.RenameNoReplace(m_dirfd, from.c_str(), to.c_str());
        // EINVAL is also what a name this file system cannot hold answers: only a probe of
        // ours with a name it surely can hold tells the folder's answer.
        if (rc != ENOSYS && (rc != EINVAL || HasFlag())) {
            return rc;
        }
        m_way = After(m_way);  // the file system or kernel does not know the flag
    }
    if (m_way == Way::LinkThenUnlink) {
        const int rc = m_calls.Link(m_dirfd, from.c_str(), to.c_str());
        if (rc == 0) {
            return MoveAwayOldName(from, to);
        }
        // EPERM is also what one immutable or foreign file answers: only the folder's own
        // answer for a probe of ours changes the way.
        if (!MeansNoLinks(rc) || HasLinks()) {
            return rc;
        }
        m_way = After(m_way);  // no hard links here (FAT, exFAT, some FUSE mounts)
    }
    if (m_way == Way::ShareReservation) {
        return ReserveOnShare(from, to);
    }
    return m_way == Way::Reservation ? Reserve(from, to) : ENOTSUP;
}

int NoReplaceRename::MoveAwayOldName(const std::string& from, const std::string& to) {
    if (!LinksShareInode()) {
        // Nothing to compare with: another program's file moved onto the old name in the
        // moment between these two calls would be unlinked.
        const int unlinked = m_calls.Unlink(m_dirfd, from.c_str());
        if (unlinked != 0) {
            m_calls.Unlink(m_dirfd, to.c_str());  // our own new link: the old name stays
        }
        return unlinked;
    }
    // A fresh name: nothing else uses the run's id, and a name left by an earlier move of this
    // run (a file that could not go back) is passed over.
    std::string hidden = m_linkPrefix + std::to_string(m_index);
    for (int attempt = 1;; ++attempt) {
        struct stat st;
        const int found = m_calls.StatNoFollow(m_dirfd, hidden.c_str(), st);
        if (found == ENOENT) {
            break;
        }
        if (found != 0 || attempt == kAttempts) {
            if (SameFile(from, to)) {
                m_calls.Unlink(m_dirfd, to.c_str());
            }
            return found != 0 ? found : EEXIST;
        }
        hidden = m_linkPrefix + std::to_string(m_index) + "." + std::to_string(attempt);
    }
    // A plain rename, onto a name that holds nothing: the one way to take a name away here
    // without unlinking whatever it holds by then.
    if (const int rc = m_calls.Rename(m_dirfd, from.c_str(), hidden.c_str()); rc != 0) {
        if (SameFile(from, to)) {
            m_calls.Unlink(m_dirfd, to.c_str());  // our own new link: the old name stays
        }
        return rc;
    }
    struct stat moved, linked;
    const int movedRc = m_calls.StatNoFollow(m_dirfd, hidden.c_str(), moved);
    if (movedRc == ENOENT) {
        return 0;  // only ever removed while another name holds its file
    }
    const int linkedRc = m_calls.StatNoFollow(m_dirfd, to.c_str(), linked);
    if (movedRc != 0 || linkedRc != 0) {
        // The folder no longer answers (EIO, ENOTCONN): what the hidden name holds cannot be
        // told, so it stays; the next run removes it where it is a second name of the file.
        return movedRc != 0 ? movedRc : linkedRc;
    }
    if (moved.st_dev == linked.st_dev && moved.st_ino == linked.st_ino) {
        // A failed unlink leaves a second name of the renamed file, which the folder's next
        // run removes.
        m_calls.Unlink(m_dirfd, hidden.c_str());
        return 0;
    }
    // Another program moved its file onto the old name after the link: the hidden name holds
    // that file, and the new name ours.
    PutBack(hidden, from);
    return 0;
}

void NoReplaceRename::PutBack(const std::string& hidden, const std::string& name) {
    // The folder has no no-replace rename: a link refuses a taken name, and the hidden name
    // goes only once the old name is that file.
    if (m_calls.Link(m_dirfd, hidden.c_str(), name.c_str()) == 0 && SameFile(hidden, name)) {
        m_calls.Unlink(m_dirfd, hidden.c_str());
        m_otherFile = name;
        return;
    }
    m_otherFile = hidden;  // the old name was taken once more, or the file is no plain file
}

bool NoReplaceRename::SameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return m_calls.StatNoFollow(m_dirfd, a.c_str(), first) == 0 &&
           m_calls.StatNoFollow(m_dirfd, b.c_str(), second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool NoReplaceRename::LinksShareInode() {
    if (!m_sameInode) {
        // Two names of one file must report one inode number, and another file another one:
        // a file system that gave every file one number would make every compare pass. Link
        // counts are not asked: FUSE keeps the old name's count cached after the link.
        const std::string probe = NewProbe();
        const std::string apart = probe.empty() ? std::string() : NewProbe();
        if (apart.empty()) {
            if (!probe.empty()) {
                m_calls.Unlink(m_dirfd, probe.c_str());
            }
            return false;  // nothing learnt; asked again at the next file
        }
        const std::string other = HiddenName("moved");
        struct stat first, second, third;
        m_sameInode = m_calls.Link(m_dirfd, probe.c_str(), other.c_str()) == 0 &&
                      m_calls.StatNoFollow(m_dirfd, probe.c_str(), first) == 0 &&
                      m_calls.StatNoFollow(m_dirfd, other.c_str(), second) == 0 &&
                      m_calls.StatNoFollow(m_dirfd, apart.c_str(), third) == 0 &&
                      first.st_dev == second.st_dev && first.st_ino == second.st_ino &&
                      first.st_ino != third.st_ino;
        for (const std::string* name : {&other, &probe, &apart}) {
            struct stat st;
            if (m_calls.StatNoFollow(m_dirfd, name->c_str(), st) == 0) {
                m_calls.Unlink(m_dirfd, name->c_str());
            }
        }
        if (*m_sameInode) {
            RemoveLeftovers();
        }
    }
    return *m_sameInode;
}

void NoReplaceRename::RemoveLeftovers() {
    std::vector<std::string> names;
    if (m_calls.ListNames(m_dirfd, names) != 0) {
        return;
    }
    const std::string_view prefix = kLinkPrefix;
    std::vector<std::string> leftovers;
    for (const auto& name : names) {
        if (name.starts_with(prefix) && !name.starts_with(m_linkPrefix)) {
            leftovers.push_back(name);
        }
    }
    if (leftovers.empty()) {
        return;
    }
    // Which files the folder's own names hold; looked at only when something was left.
    std::set<std::pair<dev_t, ino_t>> named;
    for (const auto& name : names) {
        struct stat st;
        if (!name.starts_with(kHiddenPrefix) &&
            m_calls.StatNoFollow(m_dirfd, name.c_str(), st) == 0 && S_ISREG(st.st_mode)) {
            named.emplace(st.st_dev, st.st_ino);
        }
    }
    for (const auto& leftover : leftovers) {
        struct stat st;
        // The same trust in inode numbers as the run's own compare, which the probe gave; link
        // counts may be cached and stale.
        if (m_calls.StatNoFollow(m_dirfd, leftover.c_str(), st) == 0 && S_ISREG(st.st_mode) &&
            named.contains({st.st_dev, st.st_ino})) {
            m_calls.Unlink(m_dirfd, leftover.c_str());
        }
    }
}

int NoReplaceRename::Reserve(const std::string& from, const std::string& to) {
    int fd = -1;
    if (const int rc = m_calls.Open(m_dirfd, to.c_str(), kExclusive, 0600, fd); rc != 0) {
        return rc;  // EEXIST: the name is taken
    }
    struct stat mine;
    const int known = m_calls.Stat(fd, mine);
    m_calls.Close(fd);
    if (known != 0) {
        return known;  // a reservation we cannot recognise is left as any file would be
    }
    const auto stillOurs = [&] {
        struct stat now;
        return m_calls.StatNoFollow(m_dirfd, to.c_str(), now) == 0 && S_ISREG(now.st_mode) &&
               now.st_dev == mine.st_dev && now.st_ino == mine.st_ino && now.st_size == 0;
    };
    if (!stillOurs()) {
        return EEXIST;  // someone else's now: left as it is
    }
    const int rc = m_calls.Rename(m_dirfd, from.c_str(), to.c_str());
    if (rc != 0 && stillOurs()) {
        m_calls.Unlink(m_dirfd, to.c_str());
    }
    return rc;
}

int NoReplaceRename::ReserveOnShare(const std::string& from, const std::string& to) {
    ShareReservations& share = *m_trusted.share;
    if (const int rc = share.Create(to); rc != 0) {
        return rc;  // EEXIST: the server has the name taken
    }
    // The server identifies no file to us: the reservation is known by being empty still.
    if (!share.StillEmpty(to)) {
        return EEXIST;
    }
    const int rc = m_calls.Rename(m_dirfd, from.c_str(), to.c_str());
    if (rc != 0) {
        share.RemoveIfEmpty(to);
    }
    return rc;
}

int NoReplaceRename::ThroughTemporary(const std::string& from, const std::string& to) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string temporary = HiddenName("rename");
        const int away = Move(from, temporary);
        if (away == EEXIST) {
            continue;
        }
        if (away != 0) {
            return away;
        }
        struct stat st;
        const int found = m_calls.StatNoFollow(m_dirfd, to.c_str(), st);
        int done = found == 0 ? EEXIST : found;  // another file holds the new name
        if (found == ENOENT) {
            done = Move(temporary, to);
            if (done == 0) {
                return 0;
            }
        }
        if (Move(temporary, from) != 0) {
            m_stranded = temporary;
        }
        return done;
    }
    return EEXIST;
}

int NoReplaceRename::AskWithProbe(int (FileCalls::*call)(int, const char*, const char*)) {
    const std::string probe = NewProbe();
    if (probe.empty()) {
        return -1;
    }
    const std::string other = HiddenName("moved");
    const int rc = (m_calls.*call)(m_dirfd, probe.c_str(), other.c_str());
    for (const std::string* name : {&other, &probe}) {
        struct stat st;
        if (m_calls.StatNoFollow(m_dirfd, name->c_str(), st) == 0) {
            m_calls.Unlink(m_dirfd, name->c_str());
        }
    }
    return rc;
}

bool NoReplaceRename::HasFlag() {
    if (!m_hasFlag) {
        const int rc = AskWithProbe(&FileCalls::RenameNoReplace);
        if (rc < 0) {
            return true;  // nothing learnt: the way stays
        }
        m_hasFlag = rc != EINVAL && rc != ENOSYS;
    }
    return *m_hasFlag;
}

bool NoReplaceRename::HasLinks() {
    if (!m_hasLinks) {
        const int rc = AskWithProbe(&FileCalls::Link);
        if (rc != 0 && !MeansNoLinks(rc)) {
            return true;  // nothing learnt: the way stays
        }
        m_hasLinks = rc == 0;
    }
    return *m_hasLinks;
}

bool NoReplaceRename::FoldsCase() {
    if (!m_foldsCase) {
        // A folder where no probe can be made renames nothing anyway: taken as not folding.
        const std::string probe = NewProbe();
        struct stat st;
        m_foldsCase =
            !probe.empty() && m_calls.StatNoFollow(m_dirfd, SwapAsciiCase(probe).c_str(), st) == 0;
        if (!probe.empty()) {
            m_calls.Unlink(m_dirfd, probe.c_str());
        }
    }
    return *m_foldsCase;
}

std::string NoReplaceRename::NewProbe() {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = HiddenName("probe");
        int fd = -1;
        const int rc = m_calls.Open(m_dirfd, name.c_str(), kExclusive, 0600, fd);
        if (rc == 0) {
            m_calls.Close(fd);
            return name;
        }
        if (rc != EEXIST) {
            break;
        }
    }
    return {};
}

std::string NoReplaceRename::HiddenName(const char* kind) {
    return std::string(kHiddenPrefix) + kind + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(m_hidden++);
}

}  // namespace nomvex::rename
