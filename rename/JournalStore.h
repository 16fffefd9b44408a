#pragma once

#include "CloseThroughCalls.h"
#include "FileCalls.h"
#include "FolderIndex.h"
#include "RunRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nomvex::rename {

// How much the journal keeps; the oldest runs go first.
struct JournalLimits {
    std::size_t runsPerFolder = 20;
    std::uint64_t totalBytes = std::uint64_t{64} << 20;
};

// The journal of every run, kept outside the user's folders, in the folder nomvex/journal of
// the user's state folder. Each folder that had runs has an index, found by its path (a hash
// of the path's bytes names it; the path itself inside tells apart two paths of one hash),
// and one file per run. Folders are made with mode 0700 and files exclusively with 0600,
// never through a symbolic link, and always relative to the journal's own folder. Changes to
// indexes and the dropping of old runs take turns under a lock on that folder.
class JournalStore {
public:
    // Errors of the journal's own, beside errno values.
    static constexpr int kNoPlace = -2;      // neither XDG_STATE_HOME nor HOME names a folder
    static constexpr int kNotPrivate = -3;   // a folder of the journal is another user's
    static constexpr int kNoSlot = -4;       // other paths of the same hash hold every place
    static constexpr int kTooLarge = -5;     // a run's journal would outgrow the bound
    static constexpr int kOlderFormat = -6;  // written before the checksums: never read
    static constexpr int kSlots = 4;

    // The state folder as the XDG base directory rules give it: XDG_STATE_HOME when it is an
    // absolute path, otherwise HOME/.local/state when HOME is one; empty when neither is.
    static std::string Locate(const char* stateHome, const char* home);
    // The store of this process's environment; one without a place when there is none.
    static JournalStore FromEnvironment(FileCalls& calls = FileCalls::System());

    // stateHome empty: no place, and every write fails with kNoPlace.
    explicit JournalStore(std::string stateHome, FileCalls& calls = FileCalls::System(),
                          JournalLimits limits = {});

    // The journal's own folder; empty without a place.
    const std::string& Path() const { return m_path; }
    const JournalLimits& Limits() const { return m_limits; }
    FileCalls& Calls() const { return m_calls; }

    enum class LastRun {
        None,          // no run is known for the folder
        ToUndo,        // the run an undo would take has not been undone yet
        Pending,       // the run an undo would take has pending files only
        NothingLeft,   // every run kept for the folder was undone as far as it goes
        Dropped,       // the run an undo would take was dropped to keep within the bounds
        Unreadable,    // the run an undo would take is there but cannot be read
        DamagedIndex,  // no sound index, but a damaged one, or one of an older format
    };
    // What an undo of the folder would find; reads the folder's index and nothing more.
    LastRun StateOf(const std::string& folderPath) const;

    struct Loaded {
        LastRun state = LastRun::None;
        std::uint64_t id = 0;
        // How many of the folder's runs are newer than it: 0 for its last.
        std::size_t place = 0;
        // An older run of the folder still has files to give back.
        bool earlier = false;
        // Runs with pending files passed over to reach it.
        std::size_t skipped = 0;
        std::optional<RunRecords> records;  // with ToUndo and Pending
        std::vector<bool> settled;          // a flag a record of records
        int error = 0;                      // with Unreadable and DamagedIndex
        std::string indexFile;              // with DamagedIndex: its path
    };
    // The most recent run of the folder that still has files to give back; with skipPending,
    // the most recent that no undo has taken yet, passing over runs with pending files.
    Loaded LoadRun(const std::string& folderPath, bool skipPending = false) const;
    // Notes what an undo did with the run: which of its records are done with, and whether
    // some are pending. A run that has none left is done with, and its files are removed.
    int SaveUndo(const std::string& folderPath, std::uint64_t id, const std::vector<bool>& settled,
                 bool pending);

    // Makes a new run the folder's last: its file, created and locked for as long as the run
    // writes it, and its place in the index, dropping the folder's oldest runs beyond the
    // bound. Returns 0 or an error (an errno value or one of the journal's own).
    int BeginRun(const std::string& folderPath, CallsFd& file, std::uint64_t& id);
    // Drops the oldest runs of every folder until the journal fits its bound in bytes, never
    // the run `keep` nor a run still being written.
    void Prune(std::uint64_t keep);

    // The hash of a folder's path that its files are named by: 16 hexadecimal digits.
    static std::string KeyOf(std::string_view folderPath);
    static std::string IndexName(std::string_view folderPath, int slot);
    static std::string RunName(std::string_view folderPath, int slot, std::uint64_t id);
    static std::string SettledName(std::string_view folderPath, int slot, std::uint64_t id);

private:
    struct Found {
        int slot = -1;  // the folder's, or the first free one when it has none
        std::optional<FolderIndex> index;
        // Without an index: the first place whose index is damaged, and why.
        int damagedSlot = -1;
        int damagedError = 0;
    };
    int OpenStore(bool create, CallsFd& store) const;
    // The store, with the lock that changes to it take turns under.
    int OpenLocked(bool create, CallsFd& store) const;
    int OpenPrivateFolder(int dirfd, const char* name, bool create, CallsFd& folder) const;
    Found FindIndex(int store, const std::string& folderPath) const;
    // The store opened for reading and the folder's index, when that holds a run.
    std::optional<Found> FindRuns(const std::string& folderPath, CallsFd& store) const;
    // The files of runs that the index at slot no longer tells of.
    void RemoveRunsOf(int store, std::string_view folderPath, int slot) const;
    // Written whole under a name of its own, synced, then renamed into place.
    int WriteWhole(int store, const std::string& name, const std::string& bytes) const;
    int ReadWhole(int dirfd, const std::string& name, std::uint64_t most, std::string& out) const;

    std::string m_stateHome;
    std::string m_path;
    FileCalls& m_calls;
    JournalLimits m_limits;
};

}  // namespace nomvex::rename
