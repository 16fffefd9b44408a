#include "RenameRun.h"

#include "CancelToken.h"
#include "ChangeList.h"
#include "EntryRule.h"
#include "FileCalls.h"
#include "FileIdentity.h"
#include "FolderListing.h"
#include "FolderLock.h"
#include "NoReplaceRename.h"
#include "RunHandOver.h"
#include "RunJournal.h"
#include "RunProgress.h"
#include "ShareSafety.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <mutex>
#include <optional>
#include <string>

namespace nomvex::rename {

namespace {

// A descriptor of the same open folder, closed by the run: the window may close its own
// (another folder chosen) while the run goes on.
CallsFd Duplicate(int dirfd) {
    if (dirfd < 0) {
        return {};
    }
    const int fd = ::fcntl(dirfd, F_DUPFD_CLOEXEC, 0);
    return fd < 0 ? CallsFd() : CallsFd(fd, CloseThroughCalls(FileCalls::System()));
}

}  // namespace

RenameRun::Snapshot RenameRun::Take(int dirfd, std::string path, std::string baseName,
                                    std::string pattern, const RunOptions& options) {
    return Snapshot{Duplicate(dirfd),   std::move(path), std::move(baseName),
                    std::move(pattern), options,         std::nullopt};
}

RenameRun::RenameRun(Snapshot snapshot, FileCalls& calls, JournalStore* journal,
                     RunListing* listing, RunProgress* progress, const CancelToken* cancel)
    : m_snapshot(std::move(snapshot)),
      m_calls(calls),
      m_journal(journal),
      m_listing(listing),
      m_progress(progress),
      m_cancel(cancel) {}

RunReport RenameRun::Run() {
    const RunOptions& options = m_snapshot.options;
    // The folder the list was read from, never its path resolved again. The lock comes
    // before the reading: a list read while another run or undo renames would name files
    // that have gone, and leave out the ones that came.
    int folder = m_snapshot.folder.Get();
    // Found once per run (asking GIO on a gvfs mount is a round trip to gvfsd).
    ShareSafety safety = m_snapshot.safety && m_snapshot.safety->IsFor(folder)
                             ? std::move(*m_snapshot.safety)
                             : ShareSafety::Of(folder);
    m_snapshot.safety.reset();
    std::optional<FolderLock> lock;
    std::optional<FolderListing> own;
    RunListing& listing = m_listing != nullptr
                              ? *m_listing
                              : own.emplace(folder, m_snapshot.path, m_snapshot.pattern);
    const auto refused = [&] {
        RunReport report(listing.Count());
        report.Refuse(safety.Refusal(m_snapshot.path));
        return report;
    };
    if (safety.NeedsConsent() && !options.allowUnsafeShare) {
        return refused();
    }
    lock.emplace(m_calls, folder);
    listing.Read();
    if (folder < 0 && listing.Folder() >= 0) {
        // It could not be opened before, and reading again opened it by its path: its mount
        // is known only now.
        m_snapshot.folder = Duplicate(listing.Folder());
        folder = m_snapshot.folder.Get();
        safety = ShareSafety::Of(folder);
        if (safety.NeedsConsent() && !options.allowUnsafeShare) {
            return refused();
        }
        lock.emplace(m_calls, folder);
        listing.Read();
    }
    const std::size_t count = listing.Count();
    if (m_progress != nullptr) {
        m_progress->SetTotal(count);
    }
    RunReport report(count);
    {
        // Taken over: another thread wrote out what the run gathered, while the run was
        // blocked in a call; nothing of it may be touched again.
        std::unique_lock<std::timed_mutex> held;
        if (m_handOver != nullptr) {
            held = m_handOver->Lock();
            if (m_handOver->TakenOver()) {
                return report;  // given up while it waited for the folder or listed it
            }
        }
        ChangeList changeList(folder, m_calls);
        NoReplaceRename renamer(m_calls, folder);
        renamer.Trust(safety.Ways(options.allowUnsafeShare));
        RunJournal journal(m_journal, m_snapshot.path, m_calls, folder);
        journal.SetHiddenPrefix(renamer.LinkNamePrefix());
        const EntryRule rule(m_calls, folder, m_snapshot.baseName, [&](const std::string& entry) {
            return changeList.IsThisList(
                folder, entry,
                ChangeList::NamesTheList(entry) && changeList.IsOpen() && renamer.FoldsCase());
        });
        if (m_journal != nullptr && folder >= 0 &&
            journal.Way() == FileIdentity::Way::Unconfirmable) {
            report.NoUndo(std::string("on this file system (") +
                          FileIdentity::TypeName(journal.FsType()) +
                          ") nothing can confirm that a file is still the one renamed.");
        }
        if (m_handOver != nullptr) {
            m_handOver->Attach(report, changeList, journal, count);
        }
        const auto pause = [&] {
            if (held.owns_lock()) {
                held.unlock();
            }
        };
        const auto resume = [&] {
            if (m_handOver != nullptr) {
                held.lock();
            }
            return m_handOver == nullptr || !m_handOver->TakenOver();
        };
        // The list is not read again during the loop: the entries read are the names the run
        // began with, even after earlier entries have their new names.
        for (std::size_t i = 0; i < count; ++i) {
            if (m_cancel != nullptr && m_cancel->Cancelled()) {
                report.Stopped(count - i);
                break;
            }
            const std::string entry = listing.Entry(i);
            pause();
            const EntryRule::Decision decision = rule.Decide(i, entry);
            if (!resume()) {
                return report;
            }
            const std::string& newName = decision.newName;
            if (decision.step != EntryRule::Step::Rename) {
                EntryRule::Tell(report, entry, decision);
            } else {
                if (m_handOver != nullptr) {
                    m_handOver->Trying(i, entry, newName);
                }
                pause();
                // Taken before the rename: a file that another program put in its place
                // meanwhile then never matches, so an undo leaves it alone.
                FileIdentity identity;
                if (journal.Recording()) {
                    FileIdentity::Take(m_calls, folder, entry.c_str(), journal.Way(), identity);
                }
                const int rc = renamer.Rename(entry, newName, i);
                const bool oldThere =
                    rc == ENOENT && EntryRule::StillThere(m_calls, folder, entry);
                // sshfs answers EPERM for every link the server refused, SFTP having one
                // failure for all: also for a name another client took after the kernel's
                // look-up.
                const int error =
                    rc == EPERM && EntryRule::StillThere(m_calls, folder, newName) ? EEXIST : rc;
                if (!resume()) {
                    return report;
                }
                if (m_handOver != nullptr) {
                    m_handOver->Tried();
                }
                if (rc == 0) {
                    EntryRule::Tell(report, entry, decision);
                    if (!renamer.OtherFile().empty()) {
                        report.OtherFile(entry, renamer.OtherFile());
                    }
                    journal.Add(entry, newName, identity);
                } else if (!renamer.Stranded().empty()) {
                    report.Kept(entry, newName,
                                "it was left under the hidden name " + renamer.Stranded());
                } else {
                    // Some file systems answer ENOENT for a new name they cannot hold.
                    EntryRule::Tell(report, entry, decision, error, oldThere);
                }
            }
            changeList.AddLine(entry, newName);
            if (m_progress != nullptr) {
                m_progress->FileDone();
            }
        }
        changeList.Close();
        journal.Close();
        report.SetChangeList(changeList.GetState(), changeList.Error());
        report.SetJournal(journal.GetState(), journal.Error(), journal.Recorded());
        if (m_handOver != nullptr) {
            m_handOver->Detach();
        }
    }
    return report;
}

}  // namespace nomvex::rename
