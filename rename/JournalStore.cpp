/*
 * Keeps a small index of runs for each renamed folder, with a record file for each run, in a
 * private folder under the user's state folder. BeginRun creates a run's file and enters it in the
 * index, LoadRun and StateOf look up the newest run not yet settled, SaveUndo notes how far an
 * undo came, and Prune holds down the total size. The files of one folder share a stem of path
 * hash and slot, and FindIndex settles which slot is the folder's. Methods that change the store
 * lock its folder first; the readers take no lock and rely on WriteWhole replacing files by
 * rename.
 */
#include "JournalStore.h"

#include "SettledFiles.h"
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
// Without O_NONBLOCK, opening a FIFO that bears a journal name would wait for a writer; with it
// the open returns and ReadWhole can turn the file away by its type.
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
// O_EXCL makes the open fail when the name is taken, so an existing file is not written over.
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
// An index holds a path and at most a few dozen runs; anything larger is no index of ours.
constexpr std::uint64_t kMostIndex = 1 << 20;
constexpr std::string_view kIndexEnd = ".index";
constexpr std::string_view kRunEnd = ".run";
constexpr std::string_view kSettledEnd = ".settled";
constexpr std::string_view kNewEnd = "-new";

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// Always 16 digits, padded with zeros, so that Classify can cut names at fixed places: 255 gives
// 00000000000000ff. The 17th char holds the terminating null.
std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Takes just what Hex writes: 16 digits, lower case. Upper-case digits are refused, so a name that
// differs from ours only in case is not taken for one of the journal's.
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

// Nanoseconds since 1970. BeginRun takes it as a run's id, so ids sort by age, also between
// folders, which Prune relies on.
std::uint64_t Now() {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u +
           static_cast<std::uint64_t>(now.tv_nsec);
}

// What a name in the journal's folder is, by its form alone.
enum class Own { No, Index, Run, Settled, Written };
struct OwnName {
    Own kind = Own::No;
    std::string stem;
    std::uint64_t id = 0;
};

// Anything that does not fit the form exactly gives kind No with an empty stem, so callers leave
// foreign files in the folder alone.
OwnName Classify(std::string_view name) {
    OwnName own;
    // "<16 hex>-<slot>", then ".index", or "-<16 hex>" and ".run" or ".settled"; any of these
    // with "-new" while it is being written.
    if (name.size() < 18 || !ParseHex(name.substr(0, 16)) || name[16] != '-' || name[17] < '0' ||
        name[17] >= '0' + JournalStore::kSlots) {
        return own;
    }
    // The first 18 characters are the stem: 16 of the key, the dash and a single slot digit. This
    // holds only while kSlots is at most 10.
    std::string_view rest = name.substr(18);
    const bool written = EndsWith(rest, kNewEnd);
    if (written) {
        rest.remove_suffix(kNewEnd.size());
    }
    Own kind = Own::No;
    std::uint64_t id = 0;
    if (rest == kIndexEnd) {
        kind = Own::Index;
    } else if (rest.size() > 17 && rest[0] == '-') {
        // rest is "-", 16 digits and an ending: in "-00000000000000ff.run" the digits start at 1
        // and ".run" at 17.
        const auto parsed = ParseHex(rest.substr(1, 16));
        const std::string_view end = rest.substr(17);
        if (parsed && (end == kRunEnd || end == kSettledEnd)) {
            kind = end == kRunEnd ? Own::Run : Own::Settled;
            id = *parsed;
        }
    }
    if (kind == Own::No) {
        return own;
    }
    // A half-written file gets a kind of its own, so that it is never read or counted as the index
    // or the marks it was to become.
    own.kind = written ? Own::Written : kind;
    own.stem = std::string(name.substr(0, 18));
    own.id = id;
    return own;
}

// The index's name stem: "<key>-<slot>"; every file of one folder starts with it.
std::string Stem(std::string_view folderPath, int slot) {
    return JournalStore::KeyOf(folderPath) + "-" + std::to_string(slot);
}

}  // namespace

// A relative path in either variable is passed over, as it would make the journal's place depend
// on the working directory. With no state home and a home of /home/u the result is
// /home/u/.local/state; with neither usable it is empty, which OpenStore reports as kNoPlace.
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
        // Cast first, as a signed char from 0x80 up would be widened with ones and give another
        // hash, and so other file names, than on a machine where char is unsigned.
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

std::string JournalStore::SettledName(std::string_view folderPath, int slot, std::uint64_t id) {
    return Stem(folderPath, slot) + "-" + Hex(id) + std::string(kSettledEnd);
}

// Opens name below dirfd, making it when asked to, and then checks owner and mode on the open
// descriptor rather than on the path, so the folder checked is the one used. Returns 0,
// kNotPrivate or the error of the failing call.
int JournalStore::OpenPrivateFolder(int dirfd, const char* name, bool create,
                                    CallsFd& folder) const {
    int fd = -1;
    int rc = m_calls.Open(dirfd, name, kFolderFlags, 0, fd);
    if (rc == ENOENT && create) {
        rc = m_calls.MakeFolder(dirfd, name, 0700);
        // EEXIST means that another process made the folder between the two calls; the second open
        // then takes that one, and it passes through the same checks.
        if (rc == 0 || rc == EEXIST) {
            rc = m_calls.Open(dirfd, name, kFolderFlags, 0, fd);
        }
    }
    if (rc != 0) {
        // O_NOFOLLOW and O_DIRECTORY turn a symbolic link or a plain file into one of these two
        // errors.
        return rc == ELOOP || rc == ENOTDIR ? kNotPrivate : rc;
    }
    folder = CallsFd(fd, CloseThroughCalls(m_calls));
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

// Goes down one level at a time, each folder opened relative to the descriptor of the one above.
// The state folder itself may be a symbolic link, as its flags lack O_NOFOLLOW; the two folders
// below it may not.
int JournalStore::OpenStore(bool create, CallsFd& store) const {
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
                // The result is ignored: most of these folders exist already, and a real failure
                // shows in the open after the loop. For /home/u/.local/state the prefixes are
                // /home, /home/u, /home/u/.local and then the whole path.
                m_calls.MakeFolder(AT_FDCWD, prefix.c_str(), 0700);
            }
            // Checked before the loop's step, since npos + 1 wraps to 0 and the search would start
            // again from the front.
            if (slash == std::string::npos) {
                break;
            }
        }
        rc = m_calls.Open(AT_FDCWD, m_stateHome.c_str(), baseFlags, 0, fd);
    }
    if (rc != 0) {
        return rc;
    }
    const CallsFd base(fd, CloseThroughCalls(m_calls));
    CallsFd program;
    if (const int opened = OpenPrivateFolder(base.Get(), kProgramFolder, create, program);
        opened != 0) {
        return opened;
    }
    return OpenPrivateFolder(program.Get(), kJournalFolder, create, store);
}

// Reads a regular file of at most `most` bytes into out. Type and size are taken from the open
// descriptor, and the limit is checked before the memory is asked for, so that an oversized file
// costs no allocation.
int JournalStore::ReadWhole(int dirfd, const std::string& name, std::uint64_t most,
                            std::string& out) const {
    int fd = -1;
    if (const int rc = m_calls.Open(dirfd, name.c_str(), kReadFlags, 0, fd); rc != 0) {
        return rc;
    }
    const CallsFd file(fd, CloseThroughCalls(m_calls));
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
        // One read may return less than was asked for, so the loop goes on from where it stopped.
        done += got;
    }
    out.resize(done);
    return 0;
}

// Tries every slot for an index that names this very path. When there is one, slot and index are
// set; otherwise slot is the first free one, or -1, and damagedSlot tells of the first file that
// could not be used. With another path's sound index in slot 0 and nothing in slot 1, the result
// is slot 1 and no index.
JournalStore::Found JournalStore::FindIndex(int store, const std::string& folderPath) const {
    Found found;
    int firstFree = -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        std::string bytes;
        const int rc = ReadWhole(store, IndexName(folderPath, slot), kMostIndex, bytes);
        if (rc == ENOENT) {
            // No return at the first gap: the folder's index may sit in a later slot, since Prune
            // can remove the index of an earlier one.
            if (firstFree < 0) {
                firstFree = slot;
            }
            continue;
        }
        auto index = rc == 0 ? FolderIndex::Parse(bytes) : std::nullopt;
        if (index && index->path == folderPath) {
            found.slot = slot;
            found.index = std::move(index);
            return found;
        }
        // A sound index of another path of the same hash is that path's; anything else in the
        // place of an index is taken for this folder's, damaged, as two paths of one hash
        // are all but unknown.
        if (!index && found.damagedSlot < 0) {
            found.damagedSlot = slot;
            found.damagedError = rc == 0 && FolderIndex::IsOlderFormat(bytes) ? kOlderFormat
                                 : rc == 0 || rc == EFBIG || rc == EINVAL     ? EILSEQ
                                                                              : rc;
        }
    }
    found.slot = firstFree;
    return found;
}

int JournalStore::WriteWhole(int store, const std::string& name, const std::string& bytes) const {
    // Written whole under a name of its own, then put in place in one step, so that a reader
    // never sees half of it. Only the lock's holder writes, so the name is free but for what
    // a killed writer left.
    const std::string fresh = name + "-new";
    // Needed because kCreateFlags refuses an existing file: one leftover would otherwise block
    // every later write of this name.
    m_calls.Unlink(store, fresh.c_str());
    int fd = -1;
    if (const int rc = m_calls.Open(store, fresh.c_str(), kCreateFlags, 0600, fd); rc != 0) {
        return rc;
    }
    CallsFd file(fd, CloseThroughCalls(m_calls));
    std::size_t done = 0;
    int rc = m_calls.WriteAll(fd, bytes, done);
    if (rc == 0) {
        // Before the rename, so that after a power loss the name does not stand for a file whose
        // bytes never reached the disk.
        rc = m_calls.Fsync(fd);
    }
    // Closed by hand because a close can report a write error too; such an error keeps the file
    // from being put in place, but does not hide an earlier one.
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

// Hands the open store back along with the result, so that the caller looks for the run's files in
// the same folder the index came from. A store that cannot be opened, for whatever reason, gives
// nullopt.
std::optional<JournalStore::Found> JournalStore::FindRuns(const std::string& folderPath,
                                                          CallsFd& store) const {
    if (OpenStore(false, store) != 0) {
        return std::nullopt;
    }
    return FindIndex(store.Get(), folderPath);
}

namespace {

struct Pick {
    int at = -1;  // in the index's runs; -1 when none has files to give back
    std::size_t skipped = 0;
    bool earlier = false;
};

// Goes from the newest run to the oldest and takes the first that is not settled, passing over
// pending ones if asked. With Recorded, Recorded, Pending, Settled from old to new and skipPending
// set, it gives at 1, skipped 1 and earlier true.
Pick PickRun(const FolderIndex& index, bool skipPending) {
    Pick pick;
    for (std::size_t i = index.runs.size(); i-- > 0;) {
        const FolderIndex::State state = index.runs[i].state;
        if (state == FolderIndex::State::Settled) {
            continue;
        }
        // Tested before the pending check, so a pending run older than the pick counts as an
        // earlier one and not as skipped.
        if (pick.at >= 0) {
            pick.earlier = true;
            break;
        }
        if (skipPending && state == FolderIndex::State::Pending) {
            ++pick.skipped;
            continue;
        }
        pick.at = static_cast<int>(i);
    }
    return pick;
}

}  // namespace

// A cheap look that reads the index but only stats the run's file. A run reported here as ToUndo
// or Pending may therefore still turn out Unreadable in LoadRun.
JournalStore::LastRun JournalStore::StateOf(const std::string& folderPath) const {
    CallsFd store;
    const auto found = FindRuns(folderPath, store);
    if (!found) {
        return LastRun::None;
    }
    if (!found->index) {
        return found->damagedSlot >= 0 ? LastRun::DamagedIndex : LastRun::None;
    }
    if (found->index->runs.empty()) {
        return LastRun::None;
    }
    const Pick pick = PickRun(*found->index, false);
    if (pick.at < 0) {
        return LastRun::NothingLeft;
    }
    const FolderIndex::Run& run = found->index->runs[static_cast<std::size_t>(pick.at)];
    struct stat st;
    const std::string name = RunName(folderPath, found->slot, run.id);
    // The index keeps its entry when Prune deletes a run's file, so an entry without a file means
    // the run was dropped.
    if (m_calls.StatNoFollow(store.Get(), name.c_str(), st) != 0) {
        return LastRun::Dropped;
    }
    return run.state == FolderIndex::State::Pending ? LastRun::Pending : LastRun::ToUndo;
}

// Reads the picked run and its marks. records is filled only when the state comes out as ToUndo or
// Pending; id and place are set as soon as a run is picked, even if its file then proves missing
// or unreadable.
JournalStore::Loaded JournalStore::LoadRun(const std::string& folderPath, bool skipPending) const {
    Loaded loaded;
    CallsFd store;
    const auto found = FindRuns(folderPath, store);
    if (!found) {
        return loaded;
    }
    if (!found->index) {
        if (found->damagedSlot >= 0) {
            loaded.state = LastRun::DamagedIndex;
            loaded.error = found->damagedError;
            loaded.indexFile = m_path + "/" + IndexName(folderPath, found->damagedSlot);
        }
        return loaded;
    }
    const FolderIndex& index = *found->index;
    if (index.runs.empty()) {
        return loaded;
    }
    const Pick pick = PickRun(index, skipPending);
    loaded.skipped = pick.skipped;
    loaded.earlier = pick.earlier;
    if (pick.at < 0) {
        loaded.state = LastRun::NothingLeft;
        return loaded;
    }
    const FolderIndex::Run& run = index.runs[static_cast<std::size_t>(pick.at)];
    loaded.id = run.id;
    // How many newer runs the index holds, settled ones included: the newest has place 0, and the
    // one at 1 of four has place 2.
    loaded.place = index.runs.size() - 1 - static_cast<std::size_t>(pick.at);
    std::string bytes;
    const int rc = ReadWhole(store.Get(), RunName(folderPath, found->slot, run.id),
                             m_limits.totalBytes + kMostIndex, bytes);
    if (rc == ENOENT) {
        loaded.state = LastRun::Dropped;
        return loaded;
    }
    // Asked before Parse, which takes the bytes away by move.
    const bool older = rc == 0 && RunRecords::IsOlderFormat(bytes);
    auto records = rc == 0 ? RunRecords::Parse(std::move(bytes)) : std::nullopt;
    if (!records || records->FolderPath() != folderPath) {
        loaded.state = LastRun::Unreadable;
        loaded.error = rc != 0 ? rc : older ? kOlderFormat : EILSEQ;
        return loaded;
    }
    // A run that was never partly undone has no marks file, and then none of its files counts as
    // settled.
    loaded.settled.assign(records->Count(), false);
    std::string marks;
    const int marked = ReadWhole(store.Get(), SettledName(folderPath, found->slot, run.id),
                                 kMostIndex + m_limits.totalBytes / 8, marks);
    if (marked != ENOENT) {
        // Without it, no file could be kept from being undone twice.
        const auto settled = marked == 0 ? SettledFiles::Parse(marks) : std::nullopt;
        // The marks go by position, one for each record, so a different count would pair them with
        // the wrong files.
        if (!settled || settled->settled.size() != records->Count()) {
            loaded.state = LastRun::Unreadable;
            loaded.error = marked != 0 ? marked : EILSEQ;
            return loaded;
        }
        loaded.settled = settled->settled;
    }
    loaded.state = run.state == FolderIndex::State::Pending ? LastRun::Pending : LastRun::ToUndo;
    loaded.records = std::move(records);
    return loaded;
}

// The lock is on the store folder itself, so one lock covers all indexes at once. Callers must
// hold on to store until their last change.
int JournalStore::OpenLocked(bool create, CallsFd& store) const {
    const int rc = OpenStore(create, store);
    return rc != 0 ? rc : m_calls.LockExclusive(store.Get());
}

// Records the outcome of an undo: pending keeps the run with its marks for another try, otherwise
// it is settled and its files go. The index is read anew under the lock, as another process may
// have changed it since LoadRun.
int JournalStore::SaveUndo(const std::string& folderPath, std::uint64_t id,
                           const std::vector<bool>& settled, bool pending) {
    CallsFd store;
    if (const int rc = OpenLocked(false, store); rc != 0) {
        return rc;
    }
    Found found = FindIndex(store.Get(), folderPath);
    if (!found.index) {
        return ENOENT;  // the journal was removed meanwhile
    }
    auto run = std::find_if(found.index->runs.begin(), found.index->runs.end(),
                            [id](const FolderIndex::Run& r) { return r.id == id; });
    if (run == found.index->runs.end()) {
        return ENOENT;  // dropped meanwhile
    }
    const std::string settledName = SettledName(folderPath, found.slot, id);
    if (pending) {
        // The marks first: an index that says Pending always has them beside it.
        if (const int rc = WriteWhole(store.Get(), settledName, SettledFiles{settled}.Bytes());
            rc != 0) {
            return rc;
        }
    }
    run->state = pending ? FolderIndex::State::Pending : FolderIndex::State::Settled;
    const int rc = WriteWhole(store.Get(), IndexName(folderPath, found.slot), found.index->Bytes());
    // Deleted only once the index says Settled. If the program stops in between, the files left
    // behind belong to a run that PickRun passes over; the other way round, the index would offer
    // a run whose file is gone.
    if (rc == 0 && !pending) {
        m_calls.Unlink(store.Get(), RunName(folderPath, found.slot, id).c_str());
        m_calls.Unlink(store.Get(), settledName.c_str());
    }
    return rc;
}

void JournalStore::RemoveRunsOf(int store, std::string_view folderPath, int slot) const {
    const std::string stem = Stem(folderPath, slot);
    // Names are gathered first and deleted afterwards, because what a directory listing yields
    // while its entries change is not defined.
    std::vector<std::string> names;
    forms::DirectoryReader folder(store, ".");
    while (const auto entry = folder.Next()) {
        const OwnName own = Classify(entry->name);
        if (own.stem == stem && (own.kind == Own::Run || own.kind == Own::Settled)) {
            names.emplace_back(entry->name);
        }
    }
    for (const std::string& name : names) {
        m_calls.Unlink(store, name.c_str());
    }
}

// Starts a run: finds or makes the folder's index, creates the run's file, and enters it in the
// index. On success file is open for writing and id names the run for SaveUndo and Prune; on
// failure file is left as it was.
int JournalStore::BeginRun(const std::string& folderPath, CallsFd& file, std::uint64_t& id) {
    CallsFd store;
    if (const int rc = OpenLocked(true, store); rc != 0) {
        return rc;
    }
    Found found = FindIndex(store.Get(), folderPath);
    if (!found.index && found.damagedSlot >= 0 && found.damagedError != EILSEQ &&
        found.damagedError != kOlderFormat) {
        // The index could not be read just now (an I/O error, no descriptor left): it may
        // well be sound, and its runs are not given up for a passing error.
        return found.damagedError;
    }
    if (!found.index && found.damagedSlot >= 0) {
        // A damaged index is replaced by a new one; the runs it told of cannot be reached.
        found.slot = found.damagedSlot;
        RemoveRunsOf(store.Get(), folderPath, found.slot);
    }
    // Every slot is taken by the sound index of another path with the same hash.
    if (found.slot < 0) {
        return kNoSlot;
    }
    FolderIndex index = found.index ? std::move(*found.index) : FolderIndex{folderPath, {}};
    id = Now();
    if (!index.runs.empty() && id <= index.runs.back().id) {
        // Ids must rise within an index, as they name the files and the last entry is taken for
        // the newest. If the last id is 500 and the clock says 480, the new run gets 501.
        id = index.runs.back().id + 1;  // the clock went back, or two runs in one tick
    }
    const std::string name = RunName(folderPath, found.slot, id);
    int fd = -1;
    // The file comes before its index entry, so that the index never lists a run whose file was
    // not yet made. If the index cannot be written, the file is removed again.
    if (const int rc = m_calls.Open(store.Get(), name.c_str(), kCreateFlags, 0600, fd); rc != 0) {
        return rc;
    }
    CallsFd run(fd, CloseThroughCalls(m_calls));
    // Held while the run writes, so that no one drops the file meanwhile.
    m_calls.TryLockExclusive(fd);
    index.runs.push_back({id, FolderIndex::State::Recorded});
    std::vector<std::uint64_t> dropped;
    // At least one run stays even with a limit of 0, or the new run itself would be dropped. With
    // a limit of 3 and three runs listed, the new one makes four and the oldest goes.
    while (index.runs.size() > std::max<std::size_t>(m_limits.runsPerFolder, 1)) {
        dropped.push_back(index.runs.front().id);
        index.runs.erase(index.runs.begin());
    }
    if (const int rc = WriteWhole(store.Get(), IndexName(folderPath, found.slot), index.Bytes());
        rc != 0) {
        run.Reset();
        m_calls.Unlink(store.Get(), name.c_str());
        return rc;
    }
    // Only after the new index is in place: had that write failed, the old index would still list
    // these runs and need their files.
    for (const std::uint64_t old : dropped) {
        m_calls.Unlink(store.Get(), RunName(folderPath, found.slot, old).c_str());
        m_calls.Unlink(store.Get(), SettledName(folderPath, found.slot, old).c_str());
    }
    // The store's descriptor closes on return, while the run's own stays open with the caller, and
    // with it the lock that Prune tests.
    file = std::move(run);
    return 0;
}

// Brings the whole store, over all folders, back under totalBytes: the oldest runs go first, then
// indexes left without runs. The run named by keep is spared. This is best effort: a file that
// cannot be opened or removed is passed over, and the total may stay above the limit.
void JournalStore::Prune(std::uint64_t keep) {
    CallsFd store;
    if (OpenLocked(false, store) != 0) {
        return;
    }
    struct RunFile {
        std::uint64_t id;
        std::string name, stem;
        std::uint64_t size;
    };
    std::vector<RunFile> runs;
    struct IndexFile {
        struct timespec changed;
        std::uint64_t size;
    };
    std::map<std::string, IndexFile> indexes;    // by stem
    std::map<std::string, std::size_t> runsOf;   // runs left, by stem
    std::map<std::string, std::uint64_t> marks;  // the settled files' sizes, by name
    std::uint64_t total = 0;
    forms::DirectoryReader folder(store.Get(), ".");
    while (const auto entry = folder.Next()) {
        // Only the journal's own files count: anything else in its folder is not ours to
        // weigh or to drop.
        const OwnName own = Classify(entry->name);
        if (own.kind == Own::No) {
            continue;
        }
        const std::string name(entry->name);
        struct stat st;
        // A link or folder that happens to bear a fitting name is neither weighed nor deleted.
        if (m_calls.StatNoFollow(store.Get(), name.c_str(), st) != 0 || !S_ISREG(st.st_mode)) {
            continue;
        }
        const auto size = static_cast<std::uint64_t>(st.st_size);
        total += size;
        if (own.kind == Own::Index) {
            indexes[own.stem] = {st.st_mtim, size};
        } else if (own.kind == Own::Run) {
            runs.push_back({own.id, name, own.stem, size});
            ++runsOf[own.stem];
        } else if (own.kind == Own::Settled) {
            marks[name] = size;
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
        // Skipped rather than ending the loop, as newer runs of other folders may follow it.
        if (run.id == keep) {
            continue;
        }
        int fd = -1;
        if (m_calls.Open(store.Get(), run.name.c_str(), kReadFlags, 0, fd) != 0) {
            continue;
        }
        const CallsFd file(fd, CloseThroughCalls(m_calls));
        // A run that is still being written holds its file's lock.
        if (m_calls.TryLockExclusive(fd) == 0 &&
            m_calls.Unlink(store.Get(), run.name.c_str()) == 0) {
            // Only what was really deleted is taken off. With a limit of 100 and runs of 60, 30
            // and 40 bytes from old to new, deleting the first brings 130 down to 70 and the loop
            // ends.
            total -= run.size;
            // The index is not rewritten: its entry stays, and StateOf and LoadRun report the run
            // as Dropped.
            --runsOf[run.stem];
            const std::string settled = run.stem + "-" + Hex(run.id) + std::string(kSettledEnd);
            if (const auto mark = marks.find(settled);
                mark != marks.end() && m_calls.Unlink(store.Get(), settled.c_str()) == 0) {
                total -= mark->second;
            }
        }
    }
    // Still too much: the indexes of folders without any run left, which only tell of runs
    // already gone, the least recently changed first.
    std::vector<std::pair<std::string, IndexFile>> idle;
    for (const auto& [stem, index] : indexes) {
        // A run spared or still locked keeps its count above 0, and so keeps its folder's index,
        // without which it could not be found.
        if (runsOf[stem] == 0) {
            idle.emplace_back(stem, index);
        }
    }
    // Nanoseconds decide between indexes changed within the same second.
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
