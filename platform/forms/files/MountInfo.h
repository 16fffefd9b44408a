#pragma once

#include "base/OwnedFd.h"

#include <sys/types.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::forms {

// One line of /proc/self/mountinfo: which mount a device number belongs to and of what type
// it is ("ext4", "fuse.sshfs", "fuseblk", "cifs"). Fields are unescaped (the kernel writes a
// space as \040, a tab as \011, a newline as \012 and a backslash as \134).
struct MountInfo {
    unsigned major = 0, minor = 0;
    std::string root;        // the part of the file system that is mounted
    std::string mountPoint;  // where it is mounted
    std::string type;        // with the FUSE daemon after a dot where it gave one
    std::string source;

    // Every line of the text that can be read; a line that cannot is left out.
    static std::vector<MountInfo> Parse(std::string_view text);
    // The mount whose major:minor is the device's. Matched by the device rather than by the
    // longest path prefix: a path says nothing about mounts over mounts, bind mounts or a
    // folder reached through a link, and its device is what the folder's descriptor answers.
    static std::optional<MountInfo> ForDevice(std::string_view text, dev_t device);
    // The same, read from /proc/self/mountinfo; nothing when that cannot be read.
    static std::optional<MountInfo> ForDevice(dev_t device);
    // The text of /proc/self/mountinfo; nothing when it cannot be read.
    static std::optional<std::string> ReadText();
    // /proc/self/mountinfo opened for reading; not open when it cannot be. Polled, it gives
    // POLLPRI (and POLLERR) once after each change of the mounts since the last poll, which is
    // how a caller follows mounts and unmounts without reading the table on a timer.
    static base::OwnedFd<> Open();
};

}  // namespace nomvex::forms
