#pragma once

#include "GioShareFolder.h"
#include "NoReplaceRename.h"
#include "ShareGuarantees.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

namespace nomvex::rename {

// Which ways of renaming a folder's mount is trusted with, from the mount's type (and for
// FUSE, its daemon) in ShareGuarantees' table, and whether a run there needs the user's
// consent because no way it offers keeps another client's file from being replaced.
class ShareSafety {
public:
    // Said wherever consent is asked for or a run is refused for want of it.
    static constexpr std::string_view kAlone =
        "A single user alone on the share loses nothing either way: only files that another "
        "computer or program creates there during the run are at risk.";

    // The open folder's mount, found in /proc/self/mountinfo by the folder's device.
    static ShareSafety Of(int folderFd);
    // The same with the text of a mountinfo given.
    static ShareSafety Of(int folderFd, std::string_view mountinfo);

    // The mount's type, such as "ext4" or "fuse.smbnetfs"; empty when it could not be told.
    const std::string& MountType() const { return m_type; }
    // Null for a local kernel file system, whose own probes choose the way.
    const ShareGuarantees::Row* Row() const { return m_row; }
    // True when no step that the mount offers refuses a taken name where the files are.
    bool NeedsConsent() const { return m_needsConsent; }
    // The ways the renamer may take; with the user's consent to a share that guarantees
    // nothing, every way, chosen by the folder's probes as on a local file system.
    TrustedWays Ways(bool consented) const;
    // Why a run there can lose files, as a clause after the folder's path: "is on a share ...".
    std::string Risk() const;
    // What a run there without consent answers, path being the folder's: "Nothing was
    // renamed: the folder ... is on a share ...", and kAlone.
    std::string Refusal(std::string_view path) const;
    // What the window asks before such a run.
    std::string Question(std::string_view path) const;
    // Whether it was found for this open folder (the same file, so the same mount).
    bool IsFor(int folderFd) const;

private:
    // Reaches the share through GIO where the row says so, and decides on consent.
    void Settle(int folderFd);

    // The folder's sentence both of them share: "folder ... is on a share ... lost."
    std::string FolderAtRisk(std::string_view path) const;

    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_found = false;  // for an open folder
    std::string m_type;
    const ShareGuarantees::Row* m_row = nullptr;
    std::unique_ptr<GioShareFolder> m_share;
    bool m_needsConsent = false;
};

}  // namespace nomvex::rename
