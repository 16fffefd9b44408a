#include "JournalStore.h"

#include "platform/forms/files/DirectoryReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <vector>

namespace nomvex::rename {

namespace {

constexpr const char* kProgramFolder = "nomvex";
constexpr const char* kJournalFolder = "journal";
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
// An index holds a path and at most a few dozen runs; anything larger is no index of ours.
constexpr std::uint64_t kMostIndex = 1 << 20;
constexpr std::string_view kIndexEnd = ".index";
constexpr std::string_view kRunEnd = ".run";

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::optional<std::uint64_t> ParseHex(std::string_view text) {
    if (text.size() != 16) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::uint64_t Now() {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u +
           static_cast<std::uint64_t>(now.tv_nsec);
}

// The index's name stem: "<key>-<slot>"; every file of one folder starts with it.
std::string Stem(std::string_view folderPath, int slot) {
    return JournalStore::KeyOf(folderPath) + "-" + std::to_string(slot);
}

}  // namespace

std::string JournalStore::Locate(const char* stateHome, const char* home) {
    if (IsAbsolute(stateHome)) {
        return stateHome;
    }
    if (IsAbsolute(home)) {
        std::string path = home;
        return path + (path.back() == '/' ? "" : "/") + ".local/state";
    }
    return {};
}

JournalStore JournalStore::FromEnvironment(FileCalls& calls) {
    return JournalStore(Locate(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")), calls);
}

JournalStore::JournalStore(std::string stateHome, FileCalls& calls, JournalLimits limits)
    : m_stateHome(std::move(stateHome)), m_calls(calls), m_limits(limits) {
    if (!m_stateHome.empty()) {
        m_path = m_stateHome + (m_stateHome.back() == '/' ? "" : "/") + kProgramFolder + "/" +
                 kJournalFolder;
    }
}

std::string JournalStore::KeyOf(std::string_view folderPath) {
    // FNV-1a: cheap and well spread; the path inside each index settles the rare collision.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : folderPath) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    return Hex(hash);
}

std::string JournalStore::IndexName(std::string_view folderPath, int slot) {
    return Stem(folderPath, slot) + std::string(kIndexEnd);
}

std::string JournalStore::RunName(std::string_view folderPath, int slot, std::uint64_t id) {
    return Stem(folderPath, slot) + "-" + Hex(id) + std::string(kRunEnd);
}

int JournalStore::OpenPrivateFolder(int dirfd, const char* name, bool create,
                                    OwnedFd& folder) const {
    int fd = -1;
    int rc = m_calls.Open(dirfd, name, kFolderFlags, 0, fd);
    if (rc == ENOENT && create) {
        rc = m_calls.MakeFolder(dirfd, name, 0700);
        if (rc == 0 || rc == EEXIST) {
            rc = m_calls.Open(dirfd, name, kFolderFlags, 0, fd);
        }
    }
    if (rc != 0) {
        return rc == ELOOP || rc == ENOTDIR ? kNotPrivate : rc;
    }
    folder = OwnedFd(m_calls, fd);
    struct stat st;
    if (const int known = m_calls.Stat(fd, st); known != 0) {
        return known;
    }
    // Another user's folder, or one that others may write into, could hand us their files.
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return kNotPrivate;
    }
    return 0;
}

int JournalStore::OpenStore(bool create, OwnedFd& store) const {
    if (m_stateHome.empty()) {
        return kNoPlace;
    }
    const int baseFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    int fd = -1;
    int rc = m_calls.Open(AT_FDCWD, m_stateHome.c_str(), baseFlags, 0, fd);
    if (rc == ENOENT && create) {
        // The state folder itself, and what is missing above it, as the XDG rules ask: 0700.
        for (std::size_t slash = m_stateHome.find('/', 1);;
             slash = m_stateHome.find('/', slash + 1)) {
            const std::string prefix = m_stateHome.substr(0, slash);
            if (!prefix.empty()) {
                m_calls.MakeFolder(AT_FDCWD, prefix.c_str(), 0700);
            }
            if (slash == std::string::npos) {
                break;
            }
        }
        rc = m_calls.Open(AT_FDCWD, m_stateHome.c_str(), baseFlags, 0, fd);
    }
    if (rc != 0) {
        return rc;
    }
    const OwnedFd base(m_calls, fd);
    OwnedFd program;
    if (const int opened = OpenPrivateFolder(base.Get(), kProgramFolder, create, program);
        opened != 0) {
        return opened;
    }
    return OpenPrivateFolder(program.Get(), kJournalFolder, create, store);
}

int JournalStore::ReadWhole(int dirfd, const std::string& name, std::uint64_t most,
                            std::string& out) const {
    int fd = -1;
    if (const int rc = m_calls.Open(dirfd, name.c_str(), kReadFlags, 0, fd); rc != 0) {
        return rc;
    }
    const OwnedFd file(m_calls, fd);
    struct stat st;
    if (const int rc = m_calls.Stat(fd, st); rc != 0) {
        return rc;
    }
    if (!S_ISREG(st.st_mode)) {
        return EINVAL;
    }
    if (static_cast<std::uint64_t>(st.st_size) > most) {
        return EFBIG;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        std::size_t got = 0;
        if (const int rc = m_calls.Read(fd, out.data() + done, out.size() - done, got); rc != 0) {
            return rc;
        }
        if (got == 0) {
            break;  // shorter than it was a moment ago
        }
        done += got;
    }
    out.resize(done);
    return 0;
}

JournalStore::Found JournalStore::FindIndex(int store, const std::string& folderPath) const {
    Found found;
    for (int slot = 0; slot < kSlots; ++slot) {
        std::string bytes;
        const int rc = ReadWhole(store, IndexName(folderPath, slot), kMostIndex, bytes);
        if (rc == ENOENT) {
            if (found.slot < 0) {
                found.slot = slot;
            }
            continue;
        }
        // An index that cannot be read may be another path's: its slot is left alone.
        auto index = rc == 0 ? FolderIndex::Parse(bytes) : std::nullopt;
        if (index && index->path == folderPath) {
            found.slot = slot;
            found.index = std::move(index);
            return found;
        }
    }
    return found;
}

int JournalStore::WriteIndex(int store, const std::string& name, const FolderIndex& index) const {
    // Written whole under a name of its own, then put in place in one step, so that a reader
    // never sees half an index. Only the lock's holder writes, so the name is free but for
    // what a killed writer left.
    const std::string fresh = name + "-new";
    m_calls.Unlink(store, fresh.c_str());
    int fd = -1;
    if (const int rc = m_calls.Open(store, fresh.c_str(), kCreateFlags, 0600, fd); rc != 0) {
        return rc;
    }
    OwnedFd file(m_calls, fd);
    std::size_t done = 0;
    int rc = m_calls.WriteAll(fd, index.Bytes(), done);
    if (rc == 0) {
        rc = m_calls.Fsync(fd);
    }
    if (const int closed = file.Reset(); rc == 0) {
        rc = closed;
    }
    if (rc == 0) {
        rc = m_calls.Rename(store, fresh.c_str(), name.c_str());
    }
    if (rc != 0) {
        m_calls.Unlink(store, fresh.c_str());
    }
    return rc;
}

std::optional<JournalStore::Found> JournalStore::FindRuns(const std::string& folderPath,
                                                          OwnedFd& store) const {
    if (OpenStore(false, store) != 0) {
        return std::nullopt;
    }
    Found found = FindIndex(store.Get(), folderPath);
    if (!found.index || found.index->runs.empty()) {
        return std::nullopt;
    }
    return found;
}

JournalStore::LastRun JournalStore::StateOf(const std::string& folderPath) const {
    OwnedFd store;
    const auto found = FindRuns(folderPath, store);
    if (!found) {
        return LastRun::None;
    }
    const FolderIndex::Run& last = found->index->runs.back();
    if (last.state == FolderIndex::State::Undone) {
        return LastRun::Undone;
    }
    struct stat st;
    const std::string name = RunName(folderPath, found->slot, last.id);
    return m_calls.StatNoFollow(store.Get(), name.c_str(), st) == 0 ? LastRun::ToUndo
                                                                    : LastRun::Dropped;
}

JournalStore::Loaded JournalStore::LoadLastRun(const std::string& folderPath) const {
    Loaded loaded;
    OwnedFd store;
    const auto found = FindRuns(folderPath, store);
    if (!found) {
        return loaded;
    }
    const FolderIndex::Run& last = found->index->runs.back();
    loaded.id = last.id;
    if (last.state == FolderIndex::State::Undone) {
        loaded.state = LastRun::Undone;
        return loaded;
    }
    std::string bytes;
    const int rc = ReadWhole(store.Get(), RunName(folderPath, found->slot, last.id),
                             m_limits.totalBytes + kMostIndex, bytes);
    if (rc == ENOENT) {
        loaded.state = LastRun::Dropped;
        return loaded;
    }
    auto records = rc == 0 ? RunRecords::Parse(std::move(bytes)) : std::nullopt;
    if (!records || records->FolderPath() != folderPath) {
        loaded.state = LastRun::Unreadable;
        loaded.error = rc != 0 ? rc : EILSEQ;
        return loaded;
    }
    loaded.state = LastRun::ToUndo;
    loaded.records = std::move(records);
    return loaded;
}

int JournalStore::OpenLocked(bool create, OwnedFd& store) const {
    const int rc = OpenStore(create, store);
    return rc != 0 ? rc : m_calls.LockExclusive(store.Get());
}

int JournalStore::MarkUndone(const std::string& folderPath, std::uint64_t id) {
    OwnedFd store;
    if (const int rc = OpenLocked(false, store); rc != 0) {
        return rc;
    }
    Found found = FindIndex(store.Get(), folderPath);
    if (!found.index || found.index->runs.empty() || found.index->runs.back().id != id) {
        return ENOENT;  // a newer run came meanwhile, or the journal was removed
    }
    found.index->runs.back().state = FolderIndex::State::Undone;
    const int rc = WriteIndex(store.Get(), IndexName(folderPath, found.slot), *found.index);
    if (rc == 0) {
        m_calls.Unlink(store.Get(), RunName(folderPath, found.slot, id).c_str());
    }
    return rc;
}

int JournalStore::BeginRun(const std::string& folderPath, OwnedFd& file, std::uint64_t& id) {
    OwnedFd store;
    if (const int rc = OpenLocked(true, store); rc != 0) {
        return rc;
    }
    Found found = FindIndex(store.Get(), folderPath);
    if (found.slot < 0) {
        return kNoSlot;
    }
    FolderIndex index = found.index ? std::move(*found.index) : FolderIndex{folderPath, {}};
    id = Now();
    if (!index.runs.empty() && id <= index.runs.back().id) {
        id = index.runs.back().id + 1;  // the clock went back, or two runs in one tick
    }
    const std::string name = RunName(folderPath, found.slot, id);
    int fd = -1;
    if (const int rc = m_calls.Open(store.Get(), name.c_str(), kCreateFlags, 0600, fd); rc != 0) {
        return rc;
    }
    OwnedFd run(m_calls, fd);
    // Held while the run writes, so that no one drops the file meanwhile.
    m_calls.TryLockExclusive(fd);
    index.runs.push_back({id, FolderIndex::State::Recorded});
    std::vector<std::uint64_t> dropped;
    while (index.runs.size() > std::max<std::size_t>(m_limits.runsPerFolder, 1)) {
        dropped.push_back(index.runs.front().id);
        index.runs.erase(index.runs.begin());
    }
    if (const int rc = WriteIndex(store.Get(), IndexName(folderPath, found.slot), index); rc != 0) {
        run.Reset();
        m_calls.Unlink(store.Get(), name.c_str());
        return rc;
    }
    for (const std::uint64_t old : dropped) {
        m_calls.Unlink(store.Get(), RunName(folderPath, found.slot, old).c_str());
    }
    file = std::move(run);
    return 0;
}

void JournalStore::Prune(std::uint64_t keep) {
    OwnedFd store;
    if (OpenLocked(false, store) != 0) {
        return;
    }
    struct RunFile {
        std::uint64_t id;
        std::string name;
        std::uint64_t size;
    };
    std::vector<RunFile> runs;
    struct IndexFile {
        struct timespec changed;
        std::uint64_t size;
    };
    std::map<std::string, IndexFile> indexes;   // by stem
    std::map<std::string, std::size_t> runsOf;  // runs left, by stem
    std::uint64_t total = 0;
    forms::DirectoryReader folder(store.Get(), ".");
    while (const auto entry = folder.Next()) {
        const std::string name(entry->name);
        struct stat st;
        if (m_calls.StatNoFollow(store.Get(), name.c_str(), st) != 0 || !S_ISREG(st.st_mode)) {
            continue;
        }
        const auto size = static_cast<std::uint64_t>(st.st_size);
        total += size;
        if (EndsWith(name, kIndexEnd)) {
            indexes[name.substr(0, name.size() - kIndexEnd.size())] = {st.st_mtim, size};
        } else if (EndsWith(name, kRunEnd) && name.size() > 17 + kRunEnd.size()) {
            const std::string_view stem =
                std::string_view(name).substr(0, name.size() - kRunEnd.size() - 17);
            if (const auto id = ParseHex(std::string_view(name).substr(stem.size() + 1, 16))) {
                runs.push_back({*id, name, size});
                ++runsOf[std::string(stem)];
            }
        }
    }
    if (total <= m_limits.totalBytes) {
        return;
    }
    std::sort(runs.begin(), runs.end(),
              [](const RunFile& a, const RunFile& b) { return a.id < b.id; });
    for (const RunFile& run : runs) {
        if (total <= m_limits.totalBytes) {
            return;
        }
        if (run.id == keep) {
            continue;
        }
        int fd = -1;
        if (m_calls.Open(store.Get(), run.name.c_str(), kReadFlags, 0, fd) != 0) {
            continue;
        }
        const OwnedFd file(m_calls, fd);
        // A run that is still being written holds its file's lock.
        if (m_calls.TryLockExclusive(fd) == 0 &&
            m_calls.Unlink(store.Get(), run.name.c_str()) == 0) {
            total -= run.size;
            --runsOf[run.name.substr(0, run.name.size() - kRunEnd.size() - 17)];
        }
    }
    // Still too much: the indexes of folders without any run left, which only tell of runs
    // already gone, the least recently changed first.
    std::vector<std::pair<std::string, IndexFile>> idle;
    for (const auto& [stem, index] : indexes) {
        if (runsOf[stem] == 0) {
            idle.emplace_back(stem, index);
        }
    }
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) {
        return a.second.changed.tv_sec != b.second.changed.tv_sec
                   ? a.second.changed.tv_sec < b.second.changed.tv_sec
                   : a.second.changed.tv_nsec < b.second.changed.tv_nsec;
    });
    for (const auto& [stem, index] : idle) {
        if (total <= m_limits.totalBytes) {
            return;
        }
        if (m_calls.Unlink(store.Get(), (stem + std::string(kIndexEnd)).c_str()) == 0) {
            total -= index.size;
        }
    }
}

}  // namespace nomvex::rename
