#pragma once

#include "CloseThroughCalls.h"
#include "FileIdentity.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::rename {

class FileCalls;
class JournalStore;

// The journal of the run going on: each rename that happened, written as the run goes, in
// blocks small enough that a run cut short by a crash loses at most the last few dozen,
// and large enough that writing costs the run little, then a closing record with the number
// of renames the run made. Nothing is made in the journal until the first rename happened. A
// journal that cannot be written is given up and told about, and never stops the run.
class RunJournal {
public:
    enum class State {
        Off,       // the run keeps no journal
        Unneeded,  // nothing was renamed
        Complete,
        NotCreated,  // Error says why
        Incomplete,  // only the first Recorded renames are in it; Error says why
    };
    static constexpr std::size_t kBlock = 4096;

    // store null: no journal. The folder is the run's, open as dirfd, at folderPath.
    RunJournal(JournalStore* store, std::string folderPath, FileCalls& folderCalls, int dirfd);
    ~RunJournal();
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    // Whether a rename now should take the file's identity first.
    bool Recording() const { return m_store != nullptr && !m_failed; }
    FileIdentity::Way Way() const { return m_way; }
    // The folder's file system type as statfs gives it; 0 without a journal.
    std::uint32_t FsType() const { return m_fsType; }
    // The start of the renamer's hidden names, for the header; set before the first Add.
    void SetHiddenPrefix(std::string prefix) { m_hiddenPrefix = std::move(prefix); }
    void Add(std::string_view oldName, std::string_view newName, const FileIdentity& identity);
    // Writes what is left, syncs, and drops old runs of any folder beyond the journal's bound.
    void Close();

    State GetState() const;
    int Error() const { return m_error; }
    std::size_t Recorded() const { return m_recorded; }

private:
    bool Begin();
    void Flush();
    void Fail(int error);

    JournalStore* m_store;
    std::string m_path;
    FileIdentity::Way m_way = FileIdentity::Way::Unconfirmable;
    std::uint32_t m_fsType = 0;
    FileIdentity m_folder;
    std::string m_hiddenPrefix;
    CallsFd m_file;
    std::uint64_t m_id = 0;
    std::string m_buffer;
    std::vector<std::size_t> m_ends;  // where each record in the buffer ends
    std::uint64_t m_written = 0;
    std::size_t m_recorded = 0;  // on disk or in the buffer
    std::size_t m_flushed = 0;   // on disk
    std::size_t m_renamed = 0;   // renames of the run, recorded or not
    bool m_full = false;         // the bound reached: the file stays open for its closing
    bool m_begun = false;
    bool m_failed = false;
    bool m_closed = false;
    int m_error = 0;
};

}  // namespace nomvex::rename
