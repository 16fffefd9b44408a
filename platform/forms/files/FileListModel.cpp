#include "FileListModel.h"

#include "base/NameFolding.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace nomvex::forms {

namespace {

constexpr std::uint32_t kBlockSize = 1u << FileListModel::kBlockBits;
// Places below the flag: two gibibytes of names, far beyond any real folder.
constexpr std::size_t kMaxBlocks = 0x8000'0000u >> FileListModel::kBlockBits;

// The folded key of a listed name, byte by byte; 0 past its end, as every key and every
// name ends in a NUL and holds none.
class KeyBytes {
public:
    KeyBytes(const char* name, bool kept)
        : m_text(
              reinterpret_cast<const unsigned char*>(kept ? name + std::strlen(name) + 1 : name)),
          m_lower(!kept) {}
    unsigned char operator[](std::size_t i) const {
        return m_lower ? static_cast<unsigned char>(base::AsciiLower(static_cast<char>(m_text[i])))
                       : m_text[i];
    }

private:
    const unsigned char* m_text;
    bool m_lower;
};

}  // namespace

FileListModel::FileListModel(std::string path, std::string_view pattern, Reading reading)
    : m_path(std::move(path)), m_patternText(pattern), m_pattern(pattern) {
    m_folder = DirectoryReader(m_path);
    if (reading == Reading::Now) {
        Read();
    }
}

FileListModel::FileListModel(std::string path, DirectoryReader folder, std::string_view pattern,
                             Reading reading)
    : m_path(std::move(path)),
      m_patternText(pattern),
      m_pattern(pattern),
      m_folder(std::move(folder)) {
    if (reading == Reading::Now) {
        Read();
    }
}

FileListModel::FileListModel(FolderEntries reading, std::string_view pattern)
    : m_patternText(pattern), m_pattern(pattern) {
    SetPath(std::move(reading));
}

void FileListModel::SetPath(std::string path) {
    m_path = std::move(path);
    m_folder = DirectoryReader(m_path);
    Read();
}

void FileListModel::SetPath(FolderEntries reading) {
    m_path = reading.Path();
    m_folder = reading.TakeReader();
    reading.Restart();
    ReadFrom([&reading] { return reading.Next(); });
}

void FileListModel::SetPattern(std::string_view pattern) {
    m_patternText = pattern;
    m_pattern = NamePattern(pattern);
    Refresh();
}

void FileListModel::Refresh() {
    if (m_folder.IsOpen()) {
        m_folder.ReadAgain();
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

void FileListModel::Free::operator()(Listed* listed) const {
    std::free(listed);
}

bool FileListModel::Add(Listed listed) {
    if (m_count == m_capacity) {
        const std::size_t capacity = std::max<std::size_t>(1024, m_capacity * 2);
        void* grown = std::realloc(m_listed.get(), capacity * sizeof(Listed));
        if (grown == nullptr) {
            return false;
        }
        (void)m_listed.release();  // realloc has taken it over
        m_listed.reset(static_cast<Listed*>(grown));
        m_capacity = capacity;
    }
    m_listed[m_count++] = listed;
    return true;
}

std::optional<std::uint32_t> FileListModel::Keep(std::string_view text) {
    // A name is at most NAME_MAX bytes and its key a few times that: always within a block.
    const auto size = static_cast<std::uint32_t>(text.size() + 1);
    if (m_inUse == 0 || m_used + size > kBlockSize) {
        if (m_inUse == kMaxBlocks) {
            return std::nullopt;
        }
        if (m_inUse == m_blocks.size()) {
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
        }
        ++m_inUse;
        m_used = 0;
    }
    const auto place = static_cast<std::uint32_t>((m_inUse - 1) << kBlockBits) + m_used;
    char* at = m_blocks[m_inUse - 1].get() + m_used;
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\0';
    m_used += size;
    return place;
}

void FileListModel::Read() {
    ReadFrom([this] { return m_folder.Next(); });
}

template <typename NextEntry>
void FileListModel::ReadFrom(NextEntry next) {
    // The new list is read into the old one's room, so that the two are never held together
    // and a refresh asks the allocator for nothing new.
    m_count = 0;
    m_inUse = 0;

    std::string key, both;
    while (const auto entry = next()) {
        const std::string_view name = entry->name;
        if (name[0] == '.') {
            continue;  // hidden
        }
        bool folded = false, utf8 = true;
        if (const auto quick = m_pattern.QuickMatch(name)) {
            if (!*quick) {
                continue;
            }
        } else {
            utf8 = base::FoldNameInto(name, key);
            folded = true;
            if (!m_pattern.MatchesFolded(key, utf8)) {
                continue;
            }
        }
        // Only a name that matches costs a look at a link or an entry of unreported kind.
        if (m_folder.FollowedType(*entry) != DT_REG) {
            continue;
        }
        const bool keyKept = !base::IsAscii(name) && (folded ? utf8 : base::IsValidUtf8(name));
        if (keyKept) {
            if (!folded) {
                base::FoldNameInto(name, key);
            }
            both.assign(name).push_back('\0');
            both.append(key);
        }
        const auto place = Keep(keyKept ? std::string_view(both) : name);
        if (!place || !Add({0, 0, *place | (keyKept ? kKeyKept : 0)})) {
            break;  // the list ends where the room for names does
        }
    }
    // A folder that cannot be read lists nothing; one whose reading fails part way lists the
    // entries read before the failure.
    m_blocks.resize(m_inUse);  // room that a longer list needed before
    if (m_capacity > 2 * m_count + 1024) {
        if (void* fitted = std::realloc(m_listed.get(), (m_count + 1024) * sizeof(Listed))) {
            (void)m_listed.release();
            m_listed.reset(static_cast<Listed*>(fitted));
            m_capacity = m_count + 1024;
        }
    }

    const auto keyOf = [this](const Listed& l) {
        return KeyBytes(At(l.place & ~kKeyKept), (l.place & kKeyKept) != 0);
    };
    // Each name's eight bytes for the sort are taken after the start that every key shares:
    // after a run every name starts with the same base name, and the first bytes would tell
    // none apart.
    Listed* const listed = m_listed.get();
    Listed* const end = listed + m_count;
    std::size_t shared = std::numeric_limits<std::size_t>::max();
    if (m_count > 0) {
        const KeyBytes first = keyOf(listed[0]);
        for (const Listed* l = listed; l != end; ++l) {
            const KeyBytes k = keyOf(*l);
            std::size_t i = 0;
            while (i < shared && k[i] != 0 && k[i] == first[i]) {
                ++i;
            }
            shared = std::min(shared, i);
        }
    }
    for (Listed* l = listed; l != end; ++l) {
        const KeyBytes k = keyOf(*l);
        std::uint64_t prefix = 0;
        bool ended = false;
        for (std::size_t i = 0; i < 8; ++i) {
            const unsigned char c = ended ? 0 : k[shared + i];
            ended = c == 0;
            prefix = (prefix << 8) | c;
        }
        l->high = static_cast<std::uint32_t>(prefix >> 32);
        l->low = static_cast<std::uint32_t>(prefix);
    }
    std::sort(listed, end, [&](const Listed& a, const Listed& b) {
        if (a.high != b.high) {
            return a.high < b.high;
        }
        if (a.low != b.low) {
            return a.low < b.low;
        }
        const KeyBytes ka = keyOf(a), kb = keyOf(b);
        // A NUL in the eight bytes is where both keys ended: they are the same.
        for (std::size_t i = shared + 8; (a.low & 0xFF) != 0; ++i) {
            if (ka[i] != kb[i]) {
                return ka[i] < kb[i];
            }
            if (ka[i] == 0) {
                break;
            }
        }
        return std::strcmp(At(a.place & ~kKeyKept), At(b.place & ~kKeyKept)) < 0;
    });
}

}  // namespace nomvex::forms
