/*
 * Decides what a run does with one folder entry and tells a report how it went. Decide works out
 * the new name and the step without changing the folder; the caller does any renaming, then hands
 * the same decision to Tell with the resulting errno value. Keeping the two apart lets a dry run
 * supply an error it has predicted instead.
 */
#include "EntryRule.h"

#include "FileCalls.h"
#include "NewNames.h"
#include "RunReport.h"

#include "base/PathNames.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace nomvex::rename {

EntryRule::EntryRule(FileCalls& calls, int dirfd, std::string baseName,
                     std::function<bool(const std::string&)> isTheList)
    : m_calls(calls),
      m_dirfd(dirfd),
      m_baseName(std::move(baseName)),
      m_isTheList(std::move(isTheList)) {}

EntryRule::Decision EntryRule::Decide(std::size_t index, const std::string& entry) const {
    Decision decision;
    // Set before any test, so that a kept entry also carries the name it would have had.
    decision.newName = NewNameFor(m_baseName, index, entry);
    if (m_dirfd < 0) {
        decision.step = Step::Kept;
        decision.reason = "the folder could not be opened";
    } else if (!base::IsPlainFileName(entry) || !base::IsPlainFileName(decision.newName)) {
        // Tested before the list check and StillThere, so a name that is not plain reaches
        // neither.
        decision.step = Step::Kept;
        decision.reason = "not a plain file name";
    } else if (m_isTheList(entry)) {
        // Comes before the comparison of names: the list is told as the list even when its new
        // name equals its old one.
        decision.step = Step::TheList;
    } else if (entry == decision.newName) {
        // A network folder's cached listing can name a file that is gone: only one that is
        // still there has its new name.
        if (StillThere(m_calls, m_dirfd, entry)) {
            decision.step = Step::AlreadyNamed;
        } else {
            decision.step = Step::Gone;
        }
    }
    return decision;
}

bool EntryRule::StillThere(FileCalls& calls, int dirfd, const std::string& name) {
    struct stat st;
    if (calls.StatNoFollow(dirfd, name.c_str(), st) != 0) {
        return false;
    }
    // Opening a pipe or a device can have effects of its own, so for these the stat's answer
    // stands.
    if (!S_ISREG(st.st_mode)) {
        return true;
    }
    int fd = -1;
    // The open puts the question to the file system a second time, as the stat may have been
    // answered from a cache. Should a pipe have taken the name since, O_NONBLOCK keeps the open
    // from waiting for a writer.
    const int rc = calls.Open(dirfd, name.c_str(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0, fd);
    if (rc == 0) {
        calls.Close(fd);
    }
    // Any other refusal (no rights to read, a lease) still means a file of that name.
    return rc != ENOENT;
}

void EntryRule::Tell(RunReport& report, const std::string& entry, const Decision& decision,
                     int error, bool oldThere) {
    switch (decision.step) {
        case Step::Kept:
            report.Kept(entry, decision.newName, decision.reason);
            break;
        case Step::TheList:
            report.WasTheList();
            break;
        case Step::AlreadyNamed:
            // Counted as a success although no rename took place; error and oldThere matter only
            // for Step::Rename.
            report.Renamed();
            break;
        case Step::Gone:
            report.Gone(entry);
            break;
        case Step::Rename:
            if (error == 0) {
                report.Renamed();
            } else {
                report.RenameFailed(entry, decision.newName, error, oldThere);
            }
            break;
    }
}

}  // namespace nomvex::rename
