#include "FileListModel.h"

#include "base/NameFolding.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>

namespace nomvex::rename {

namespace {

// One listed name: where its folded key and its exact bytes lie in the listing's two arenas,
// and the key's first eight bytes as a number, so that most comparisons of a sort are one
// integer comparison.
struct Listed {
    std::uint64_t prefix;
    std::uint32_t keyOffset, keyLength;
    std::uint32_t nameOffset, nameLength;
};

std::uint64_t PrefixOf(std::string_view key) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    }
    return prefix;
}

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
    std::string keys, bytes, key;
    std::vector<Listed> listed;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;  // hidden, and "." and ".."
        }
        const std::string_view name(entry->d_name);
        const bool utf8 = base::FoldNameInto(name, key);
        if (!pattern.MatchesFolded(key, utf8)) {
            continue;
        }
        if (!IsListedFile(fd, *entry)) {
            continue;
        }
        listed.push_back({PrefixOf(key), static_cast<std::uint32_t>(keys.size()),
                          static_cast<std::uint32_t>(key.size()),
                          static_cast<std::uint32_t>(bytes.size()),
                          static_cast<std::uint32_t>(name.size())});
        keys.append(key);
        bytes.append(name);
    }
    ::closedir(dir);

    const auto keyOf = [&keys](const Listed& l) {
        return std::string_view(keys).substr(l.keyOffset, l.keyLength);
    };
    const auto nameOf = [&bytes](const Listed& l) {
        return std::string_view(bytes).substr(l.nameOffset, l.nameLength);
    };
    std::sort(listed.begin(), listed.end(), [&](const Listed& a, const Listed& b) {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        const int byKey = keyOf(a).compare(keyOf(b));
        return byKey != 0 ? byKey < 0 : nameOf(a) < nameOf(b);
    });
    names.reserve(listed.size());
    for (const auto& item : listed) {
        names.emplace_back(nameOf(item));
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
