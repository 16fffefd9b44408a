#include "MountedVolumes.h"

#include "DirectoryReader.h"
#include "MountInfo.h"

#include "base/PathNames.h"

#include <sys/stat.h>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

namespace nomvex::forms {

namespace {

constexpr std::array<std::string_view, 23> kPseudo = {
    "proc",       "sysfs",      "cgroup",    "cgroup2",         "devpts",      "devtmpfs",
    "mqueue",     "securityfs", "debugfs",   "tracefs",         "pstore",      "bpf",
    "configfs",   "fusectl",    "hugetlbfs", "autofs",          "binfmt_misc", "efivarfs",
    "rpc_pipefs", "nsfs",       "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal",
};

// Whether path is folder or lies inside it.
bool IsWithin(std::string_view path, std::string_view folder) {
    if (folder == "/") {
        return !path.empty() && path[0] == '/';
    }
    return path.substr(0, folder.size()) == folder &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

// Places where the system and its sandboxes mount what no user would call a drive: the
// session's and the services' run-time folders (but removable media mounted under
// /run/media), snap packages' images, and the state of container managers.
bool IsSystemPlace(std::string_view mountPoint) {
    for (const std::string_view place : {"/proc", "/sys", "/dev", "/snap", "/var/lib"}) {
        if (IsWithin(mountPoint, place)) {
            return true;
        }
    }
    return IsWithin(mountPoint, "/run") && !IsWithin(mountPoint, "/run/media");
}

// udev writes characters that a file name cannot hold, and spaces, as \xHH.
std::string UnescapeHex(std::string_view name) {
    const auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && hex(name[i + 2]) >= 0 &&
            hex(name[i + 3]) >= 0) {
            out += static_cast<char>(hex(name[i + 2]) * 16 + hex(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

bool IsPseudoFileSystem(std::string_view type) {
    return std::find(kPseudo.begin(), kPseudo.end(), type) != kPseudo.end();
}

std::vector<Volume> ParseMountInfo(std::string_view text) {
    struct Shown {
        unsigned major, minor;
        std::string root;
    };
    std::vector<Volume> volumes;
    std::vector<Shown> shown;  // the file system parts already listed
    for (MountInfo& mount : MountInfo::Parse(text)) {
        if (mount.mountPoint.empty() || mount.mountPoint[0] != '/' ||
            IsPseudoFileSystem(mount.type) || IsSystemPlace(mount.mountPoint)) {
            continue;
        }
        // A bind mount shows again a file system already listed, whole or a part of it: the
        // same device, its root at or below a listed root. A device's first part kept is the
        // drive; a part that no listed root holds (a btrfs subvolume beside the root's) is a
        // drive of its own.
        const bool again = std::any_of(shown.begin(), shown.end(), [&](const Shown& s) {
            return s.major == mount.major && s.minor == mount.minor && IsWithin(mount.root, s.root);
        });
        if (again) {
            continue;
        }
        shown.push_back({mount.major, mount.minor, mount.root});
        Volume volume{
            std::move(mount.mountPoint), {}, std::move(mount.type), std::move(mount.source)};
        const auto same = std::find_if(volumes.begin(), volumes.end(), [&](const Volume& v) {
            return v.mountPoint == volume.mountPoint;
        });
        if (same != volumes.end()) {
            *same = std::move(volume);
        } else {
            volumes.push_back(std::move(volume));
        }
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const Volume& a, const Volume& b) { return a.mountPoint < b.mountPoint; });
    return volumes;
}

bool ReportsChanges(std::string_view type) {
    // FUSE reports only what passes through this machine's mount; network file systems see
    // nothing of what other machines do.
    if (type == "fuseblk") {
        return true;  // a local disk (NTFS, exFAT) whose only writer is this machine
    }
    if (type.substr(0, 4) == "fuse") {
        return false;
    }
    constexpr std::array<std::string_view, 12> kUnreported = {
        "nfs",  "nfs4", "cifs", "smb3",  "smbfs",  "9p",
        "ceph", "afs",  "gfs2", "ocfs2", "lustre", "virtiofs"};
    return std::find(kUnreported.begin(), kUnreported.end(), type) == kUnreported.end();
}

bool FolderReportsChanges(int folderFd) {
    struct stat st;
    if (folderFd < 0 || ::fstat(folderFd, &st) != 0) {
        return false;
    }
    const auto mount = MountInfo::ForDevice(st.st_dev);
    return mount && ReportsChanges(mount->type);
}

std::map<std::string, std::string> ReadVolumeLabels(const std::string& folder) {
    std::map<std::string, std::string> labels;
    // A machine without udev has no such folder, and no labels.
    DirectoryReader links(folder);
    while (const auto entry = links.Next()) {
        labels[RealPath(base::JoinPath(folder, entry->name))] = UnescapeHex(entry->name);
    }
    return labels;
}

std::vector<Volume> ReadMountedVolumes() {
    auto volumes = ParseMountInfo(MountInfo::ReadText().value_or(std::string()));
    const auto labels = ReadVolumeLabels("/dev/disk/by-label");
    std::vector<Volume> shown;
    for (auto& volume : volumes) {
        struct stat st;
        if (::stat(volume.mountPoint.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            continue;
        }
        if (!volume.device.empty() && volume.device[0] == '/') {
            if (const auto label = labels.find(RealPath(volume.device)); label != labels.end()) {
                volume.label = label->second;
            }
        }
        shown.push_back(std::move(volume));
    }
    // In a chroot or some containers the root is no mount point of its own; the list still
    // starts at the root folder, where every folder is.
    if (VolumeHolding(shown, "/") == shown.size()) {
        shown.insert(shown.begin(), Volume{"/", "", "", ""});
    }
    return shown;
}

std::size_t VolumeHolding(const std::vector<Volume>& volumes, std::string_view path) {
    std::size_t best = volumes.size();
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        if (IsWithin(path, volumes[i].mountPoint) &&
            (best == volumes.size() ||
             volumes[i].mountPoint.size() > volumes[best].mountPoint.size())) {
            best = i;
        }
    }
    return best;
}

std::string VolumeText(const Volume& volume) {
    return volume.label.empty() ? volume.mountPoint : volume.mountPoint + " [" + volume.label + "]";
}

}  // namespace nomvex::forms
