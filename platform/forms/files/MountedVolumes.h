#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::forms {

// One mounted volume, as the drive list shows it. Paths are bytes.
struct Volume {
    std::string mountPoint;
    std::string label;  // the file system's label, empty when it has none
    std::string fileSystem;
    std::string device;
    friend bool operator==(const Volume&, const Volume&) = default;
};

// File systems that hold no files of the user's: the kernel's views of itself (proc, sysfs,
// cgroup, devpts, ...), which a drive list leaves out.
bool IsPseudoFileSystem(std::string_view type);

// The volumes that the text of /proc/self/mountinfo describes: what a user would call a
// drive (local disks, removable media, network shares mounted), in the order of their mount
// points. Left out: pseudo file systems; mounts under /proc, /sys, /dev, /snap, /var/lib and
// /run (but /run/media, where removable media go); bind mounts of a file system or a part of
// it that is listed already. A mount point mounted over again counts once, as its latest
// mount.
std::vector<Volume> ParseMountInfo(std::string_view text);

// Whether a file system of that type (as mountinfo names it) tells inotify of every change
// of its folders: false for network file systems and FUSE mounts (sshfs, smbnetfs, gvfs),
// where other machines, or the daemon's far side, change what it shows unseen.
bool ReportsChanges(std::string_view type);
// The same of the file system that holds an open folder; false when its mount cannot be told.
bool FolderReportsChanges(int folderFd);

// The labels of the machine's volumes by device, from the links that udev keeps in a folder
// such as /dev/disk/by-label (each named by its label, "\x20" for a space, and pointing at
// the device).
std::map<std::string, std::string> ReadVolumeLabels(const std::string& folder);

// The volumes mounted now, with their labels; those whose mount point is not a folder (a
// single file bound into a container) are left out. The root folder is always among them,
// also where it is no mount point (a chroot).
std::vector<Volume> ReadMountedVolumes();

// Which volume holds a path: the one with the longest mount point that is the path or one
// of its ancestors. volumes.size() when none does.
std::size_t VolumeHolding(const std::vector<Volume>& volumes, std::string_view path);

// How the drive list shows a volume: its mount point, and its label in brackets.
std::string VolumeText(const Volume& volume);

}  // namespace nomvex::forms
