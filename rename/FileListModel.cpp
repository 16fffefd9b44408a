#include "FileListModel.h"

#include "NameFolding.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

namespace nomvex::rename {

namespace {

struct Listed {
    std::string key;  // folded name
    std::string name;
};

// Whether a listed entry is a file that belongs in the list. d_type answers for most file
// systems; a symbolic link, or an entry whose kind the file system does not report, is
// looked at, following the link.
bool IsListedFile(int dirfd, const dirent& entry) {
    if (entry.d_type == DT_REG) {
        return true;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat st;
    return ::fstatat(dirfd, entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> ListFolder(const std::string& path, const NamePattern& pattern) {
    std::vector<std::string> names;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return names;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return names;
    }
    std::vector<Listed> listed;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;  // hidden, and "." and ".."
        }
        const std::string_view name(entry->d_name);
        std::string key = FoldName(name);
        if (!pattern.MatchesEverything() && !pattern.MatchesFolded(key, IsValidUtf8(name))) {
            continue;
        }
        if (IsListedFile(fd, *entry)) {
            listed.push_back({std::move(key), std::string(name)});
        }
    }
    ::closedir(dir);

    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        const int byKey = a.key.compare(b.key);
        return byKey != 0 ? byKey < 0 : a.name < b.name;
    });
    names.reserve(listed.size());
    for (auto& item : listed) {
        names.push_back(std::move(item.name));
    }
    return names;
}

FileListModel::FileListModel(std::string path, std::string_view pattern)
    : m_path(std::move(path)), m_patternText(pattern), m_pattern(pattern) {
    Refresh();
}

void FileListModel::SetPath(std::string path) {
    m_path = std::move(path);
    Refresh();
}

void FileListModel::SetPattern(std::string_view pattern) {
    m_patternText = pattern;
    m_pattern = NamePattern(pattern);
    Refresh();
}

void FileListModel::Refresh() {
    m_entries = ListFolder(m_path, m_pattern);
}

}  // namespace nomvex::rename
