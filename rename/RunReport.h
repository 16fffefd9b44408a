#pragma once

#include "ChangeList.h"
#include "KeptFiles.h"
#include "RunJournal.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::rename {

// What one run did, told afterwards in one plain message when anything failed: how many of
// the listed files were renamed and how many kept their names, the first few reasons, and
// whether the change list or the journal for undo is missing or incomplete and why; for a
// cancelled run, first of all that it was stopped and how many files it did not try. A full
// success says nothing, and the change list keeping its own name is no failure. A dry run's
// report tells the same of the run it would be.
class RunReport {
public:
    enum class Mode { Run, DryRun };
    explicit RunReport(std::size_t listed, Mode mode = Mode::Run)
        : m_listed(listed), m_dryRun(mode == Mode::DryRun) {}

    void Renamed() { ++m_renamed; }
    void WasTheList() { m_theList = true; }
    void Kept(std::string_view oldName, std::string_view newName, std::string reason);
    // A rename that answered error: the file kept its old name, or, where the answer means
    // that the file system stopped answering (FateUnknown), its fate is unknown.
    // A file that is gone (ENOENT, the old name no longer there) is told as Gone.
    void RenameFailed(std::string_view oldName, std::string_view newName, int error,
                      bool oldStillThere);
    // Listed but no longer there when its turn came: a network folder's cached listing, or
    // another program that removed or moved it.
    void Gone(std::string_view oldName);
    // Another program moved a file onto oldName while the run renamed the file of that name:
    // the file is now under where, oldName again or a hidden name when that name had been
    // taken once more. Told after the rest; only the hidden name makes the run fail.
    void OtherFile(std::string_view oldName, std::string_view where);
    // The rename was given up while the file system had not answered it: its fate is unknown.
    void Unanswered(std::string_view oldName, std::string_view newName) {
        m_unknown.Add(oldName, newName, std::string(kUnanswered));
    }
    static constexpr std::string_view kUnanswered = "the file system did not answer";
    void SetChangeList(ChangeList::State state, int error);
    // The list is written under its hidden name, and not yet renamed to files.txt.
    void ListAwaitsPlace(bool awaits) { m_listAwaits = awaits; }
    // recorded: how many renames the journal holds when it is incomplete.
    void SetJournal(RunJournal::State state, int error, std::size_t recorded);
    // The run renamed nothing, and why: it is the whole message.
    void Refuse(std::string why) { m_refusal = std::move(why); }
    // The folder's runs cannot be undone there (on FUSE, say), for the reason given: told
    // after a cancel, when the user would look to an undo.
    void NoUndo(std::string why) { m_noUndo = std::move(why); }
    // The run was cancelled with notTried of the listed files not yet tried.
    void Stopped(std::size_t notTried) { m_notTried = notTried; }

    std::size_t ListedCount() const { return m_listed; }
    std::size_t RenamedCount() const { return m_renamed; }
    std::size_t KeptCount() const { return m_kept.Count(); }
    std::size_t GoneCount() const { return m_goneCount; }
    bool Refused() const { return !m_refusal.empty(); }
    std::size_t NotTriedCount() const { return m_notTried; }
    // Every listed file but the change list has its new name, and the list and the journal
    // are complete.
    bool Succeeded() const;
    // Empty after a success.
    std::string Message() const;

    // Why a rename failed, from the errno value it gave; oldStillThere tells a name the file
    // system cannot hold (which some answer with ENOENT) from a file that is gone.
    static std::string WhyKept(int error, bool oldStillThere);
    // EIO and ENOTCONN: the FUSE daemon or the server is gone, and the rename may have been
    // done, half done (a hard link made, the old name not yet removed) or not done at all.
    static bool FateUnknown(int error);
    // The sentence, with its leading space, that tells of a change list not created or not
    // written whole; empty for a complete one.
    static std::string ChangeListText(ChangeList::State state, int error, bool dryRun = false);
    static std::string WhyNoList(int error);
    static std::string WhyNoJournal(int error);

private:
    std::size_t m_listed;
    bool m_dryRun;
    std::size_t m_renamed = 0;
    KeptFiles m_kept;
    KeptFiles m_unknown;
    std::size_t m_goneCount = 0;
    std::vector<std::string> m_gone;    // the first KeptFiles::kNamed, by name
    std::vector<std::string> m_others;  // sentences about other programs' files
    bool m_otherHidden = false;
    bool m_theList = false;
    ChangeList::State m_list = ChangeList::State::Complete;
    int m_listError = 0;
    RunJournal::State m_journal = RunJournal::State::Off;
    int m_journalError = 0;
    std::size_t m_journaled = 0;
    std::string m_refusal;
    std::size_t m_notTried = 0;
    std::string m_noUndo;
    bool m_listAwaits = false;
};

}  // namespace nomvex::rename
