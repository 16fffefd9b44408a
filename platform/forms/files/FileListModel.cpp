#include "FileListModel.h"

#include "DirectoryReader.h"

#include "base/NameFolding.h"

#include <algorithm>
#include <cstdint>

namespace nomvex::forms {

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

}  // namespace

std::vector<std::string> ListFolder(const std::string& path, const NamePattern& pattern) {
    int error = 0;
    return ListFolder(path, pattern, error);
}

std::vector<std::string> ListFolder(const std::string& path, const NamePattern& pattern,
                                    int& error) {
    std::vector<std::string> names;
    DirectoryReader folder(path);
    std::string keys, bytes, key;
    std::vector<Listed> listed;
    while (const auto entry = folder.Next()) {
        const std::string_view name = entry->name;
        if (name[0] == '.') {
            continue;  // hidden
        }
        const bool utf8 = base::FoldNameInto(name, key);
        if (!pattern.MatchesFolded(key, utf8)) {
            continue;
        }
        // Only a name that matches costs a look at a link or an entry of unreported kind.
        if (folder.FollowedType(*entry) != DT_REG) {
            continue;
        }
        listed.push_back({PrefixOf(key), static_cast<std::uint32_t>(keys.size()),
                          static_cast<std::uint32_t>(key.size()),
                          static_cast<std::uint32_t>(bytes.size()),
                          static_cast<std::uint32_t>(name.size())});
        keys.append(key);
        bytes.append(name);
    }
    // A folder that cannot be read lists nothing; one whose reading fails part way lists the
    // entries read before the failure.
    error = folder.Error();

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
    m_entries = ListFolder(m_path, m_pattern, m_error);
}

}  // namespace nomvex::forms
