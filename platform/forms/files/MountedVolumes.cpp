#include "MountedVolumes.h"

#include "DirectoryReader.h"

#include "base/PathNames.h"

#include <sys/stat.h>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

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

// mountinfo writes space, tab, newline and backslash as \ and three octal digits.
std::string UnescapeOctal(std::string_view field) {
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) &&
            octal(field[i + 2]) && octal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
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

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t end = std::min(line.find(' ', pos), line.size());
        if (end > pos) {
            fields.push_back(line.substr(pos, end - pos));
        }
        pos = end + 1;
    }
    return fields;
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
    std::vector<Volume> volumes;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const auto fields = Fields(text.substr(pos, end - pos));
        pos = end + 1;
        // id, parent, major:minor, root, mount point, options, optional fields..., "-",
        // file system, source, super options
        if (fields.size() < 10) {
            continue;
        }
        const auto dash = std::find(fields.begin() + 6, fields.end(), "-");
        if (fields.end() - dash < 3) {
            continue;
        }
        Volume volume{
            UnescapeOctal(fields[4]), {}, UnescapeOctal(*(dash + 1)), UnescapeOctal(*(dash + 2))};
        if (volume.mountPoint.empty() || volume.mountPoint[0] != '/' ||
            IsPseudoFileSystem(volume.fileSystem) || IsWithin(volume.mountPoint, "/proc") ||
            IsWithin(volume.mountPoint, "/sys") || IsWithin(volume.mountPoint, "/dev")) {
            continue;
        }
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
    std::ifstream in("/proc/self/mountinfo");
    std::ostringstream text;
    text << in.rdbuf();
    auto volumes = ParseMountInfo(text.str());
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
