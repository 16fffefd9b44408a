/*
 * Finds the table row for an open folder's mount and decides from it which ways of renaming may be
 * used and whether the user has to consent first. Both Of functions note the folder's device and
 * inode, look up the row and then call Settle, which needs the row in place. Ways and the texts
 * only read what was settled, and IsFor tells whether the result belongs to a given folder.
 */
#include "ShareSafety.h"

#include "platform/forms/files/MountInfo.h"

#include <sys/stat.h>
#include <sys/vfs.h>

namespace nomvex::rename {

ShareSafety ShareSafety::Of(int folderFd) {
    struct stat st;
    if (folderFd < 0 || ::fstat(folderFd, &st) != 0) {
        return ShareSafety();
    }
    ShareSafety safety;
    safety.m_device = st.st_dev;
    safety.m_inode = st.st_ino;
    safety.m_found = true;
    const auto mount = forms::MountInfo::ForDevice(st.st_dev);
    safety.m_type = mount ? mount->type : std::string();
    safety.m_row = mount ? ShareGuarantees::Find(mount->type) : nullptr;
    if (!mount) {
        // No line for the device (btrfs subvolumes answer a device of their own): the file
        // system's magic number still tells FUSE and network file systems.
        struct statfs fs;
        // m_type stays empty on this path even when a row is found, and Risk then names the file
        // system in general words.
        if (::fstatfs(folderFd, &fs) == 0) {
            safety.m_row = ShareGuarantees::FindByMagic(static_cast<long>(fs.f_type));
        }
    }
    safety.Settle(folderFd);
    return safety;
}

ShareSafety ShareSafety::Of(int folderFd, std::string_view mountinfo) {
    struct stat st;
    ShareSafety safety;
    if (folderFd < 0 || ::fstat(folderFd, &st) != 0) {
        return safety;
    }
    safety.m_device = st.st_dev;
    safety.m_inode = st.st_ino;
    safety.m_found = true;
    if (const auto mount = forms::MountInfo::ForDevice(mountinfo, st.st_dev)) {
        safety.m_type = mount->type;
        safety.m_row = ShareGuarantees::Find(mount->type);
    }
    safety.Settle(folderFd);
    return safety;
}

void ShareSafety::Settle(int folderFd) {
    if (m_row == nullptr) {
        return;
    }
    if (m_row->throughGio) {
        m_share = GioShareFolder::ForFolder(folderFd);
        // gvfs serves more than SMB (FTP, WebDAV, MTP...), whose creates may well be a look
        // and a write: only an SMB server's exclusive create is known to refuse a taken name.
        if (m_share && m_share->Uri().rfind("smb://", 0) != 0) {
            // Has to come before consent is decided: without a share the gvfs row offers no way at
            // all, so consent becomes needed.
            m_share.reset();
        }
    }
    // "cifs" has all three false and no share, so it needs consent; "fuse.sshfs" has link and
    // exclusive create, so it does not.
    m_needsConsent = !m_row->noReplaceFlag && !m_row->link && !m_row->exclusiveCreate && !m_share;
}

TrustedWays ShareSafety::Ways(bool consented) const {
    // Consent counts only where it was needed: given for "fuse.sshfs" it changes nothing, and the
    // row's limits stay.
    if (m_row == nullptr || (m_needsConsent && consented)) {
        return TrustedWays{};
    }
    // m_share keeps ownership, so the pointer is good only while this object lives.
    return TrustedWays{m_row->noReplaceFlag, m_row->link, m_row->exclusiveCreate, m_share.get()};
}

std::string ShareSafety::Risk() const {
    const std::string type = m_type.empty() ? "a network or FUSE file system" : m_type;
    return "is on a share or FUSE mount (" + type +
           ") where no way of renaming is known to refuse a name that another computer or "
           "program takes at the same moment: a file put under one of the new names during "
           "the run can be replaced and lost";
}

std::string ShareSafety::FolderAtRisk(std::string_view path) const {
    return "folder " + std::string(path) + " " + Risk() + ".";
}

std::string ShareSafety::Refusal(std::string_view path) const {
    return "Nothing was renamed: the " + FolderAtRisk(path) + " " + std::string(kAlone);
}

std::string ShareSafety::Question(std::string_view path) const {
    return "The " + FolderAtRisk(path) + "\n\n" + std::string(kAlone) +
           "\n\nRename the files of this folder all the same?";
}

bool ShareSafety::IsFor(int folderFd) const {
    struct stat st;
    // Inode numbers repeat across devices, so both have to match.
    return m_found && folderFd >= 0 && ::fstat(folderFd, &st) == 0 && st.st_dev == m_device &&
           st.st_ino == m_inode;
}

}  // namespace nomvex::rename
