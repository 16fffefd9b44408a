#include "FileListModel.h"

#include "base/NameFolding.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace nomvex::forms {

namespace {

constexpr std::uint32_t kFoldsByAscii = std::numeric_limits<std::uint32_t>::max();

// One listed name while the list is sorted: where its bytes lie in the names, where its
// folded key lies (or kFoldsByAscii when the key is the name with its ASCII letters
// lowered, as for every ASCII name, which is then not stored twice), and eight bytes of the
// key as a number, so that most comparisons of the sort are one integer comparison. The
// eight bytes are taken after the prefix that every key shares: after a run every name
// starts with the same base name, and the first bytes would tell none apart.
struct Listed {
    std::uint64_t prefix;
    std::uint32_t name;
    std::uint32_t key;
};

unsigned char AsciiLower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The folded key of a listed name, byte by byte; 0 past its end, as every key and every
// name ends in a NUL and holds none.
class KeyBytes {
public:
    KeyBytes(const std::string& names, const std::string& keys, const Listed& l)
        : m_text(reinterpret_cast<const unsigned char*>(
              l.key == kFoldsByAscii ? names.data() + l.name : keys.data() + l.key)),
          m_lower(l.key == kFoldsByAscii) {}
    unsigned char operator[](std::size_t i) const {
        return m_lower ? AsciiLower(m_text[i]) : m_text[i];
    }

private:
    const unsigned char* m_text;
    bool m_lower;
};

}  // namespace

FileListModel::FileListModel(std::string path, std::string_view pattern)
    : m_path(std::move(path)), m_patternText(pattern), m_pattern(pattern) {
    m_folder = DirectoryReader(m_path);
    Read();
}

void FileListModel::SetPath(std::string path) {
    m_path = std::move(path);
    m_folder = DirectoryReader(m_path);
    Read();
}

void FileListModel::SetPattern(std::string_view pattern) {
    m_patternText = pattern;
    m_pattern = NamePattern(pattern);
    Refresh();
}

void FileListModel::Refresh() {
    if (m_folder.IsOpen()) {
        m_folder.Rewind();
    } else {
        m_folder = DirectoryReader(m_path);
    }
    Read();
}

std::vector<std::string_view> FileListModel::Entries() const {
    std::vector<std::string_view> entries;
    entries.reserve(Count());
    for (std::size_t i = 0; i < Count(); ++i) {
        entries.push_back(Entry(i));
    }
    return entries;
}

void FileListModel::Read() {
    // The old list goes first, so that the old and the new are never held together.
    std::string().swap(m_names);
    std::vector<std::uint32_t>().swap(m_starts);

    std::string keys, key;
    std::vector<Listed> listed;
    while (const auto entry = m_folder.Next()) {
        const std::string_view name = entry->name;
        if (name[0] == '.') {
            continue;  // hidden
        }
        const bool utf8 = base::FoldNameInto(name, key);
        if (!m_pattern.MatchesFolded(key, utf8)) {
            continue;
        }
        // Only a name that matches costs a look at a link or an entry of unreported kind.
        if (m_folder.FollowedType(*entry) != DT_REG) {
            continue;
        }
        std::uint32_t keyAt = kFoldsByAscii;
        if (utf8 && !IsAscii(name)) {
            keyAt = static_cast<std::uint32_t>(keys.size());
            keys.append(key).push_back('\0');
        }
        listed.push_back({0, static_cast<std::uint32_t>(m_names.size()), keyAt});
        m_names.append(name).push_back('\0');
    }
    // A folder that cannot be read lists nothing; one whose reading fails part way lists the
    // entries read before the failure.

    const auto keyOf = [&](const Listed& l) { return KeyBytes(m_names, keys, l); };
    std::size_t shared = std::numeric_limits<std::size_t>::max();
    if (!listed.empty()) {
        const KeyBytes first = keyOf(listed[0]);
        for (const auto& l : listed) {
            const KeyBytes k = keyOf(l);
            std::size_t i = 0;
            while (i < shared && k[i] != 0 && k[i] == first[i]) {
                ++i;
            }
            shared = std::min(shared, i);
        }
    }
    for (auto& l : listed) {
        const KeyBytes k = keyOf(l);
        std::uint64_t prefix = 0;
        bool ended = false;
        for (std::size_t i = 0; i < 8; ++i) {
            const unsigned char c = ended ? 0 : k[shared + i];
            ended = c == 0;
            prefix = (prefix << 8) | c;
        }
        l.prefix = prefix;
    }
    std::sort(listed.begin(), listed.end(), [&](const Listed& a, const Listed& b) {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        const KeyBytes ka = keyOf(a), kb = keyOf(b);
        // A NUL in the prefix is where both keys ended: they are the same.
        for (std::size_t i = shared + 8; (a.prefix & 0xFF) != 0; ++i) {
            if (ka[i] != kb[i]) {
                return ka[i] < kb[i];
            }
            if (ka[i] == 0) {
                break;
            }
        }
        return std::strcmp(m_names.data() + a.name, m_names.data() + b.name) < 0;
    });
    std::string().swap(keys);

    m_starts.reserve(listed.size());
    for (const auto& l : listed) {
        m_starts.push_back(l.name);
    }
}

}  // namespace nomvex::forms
