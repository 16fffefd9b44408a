#include "DryRun.h"

#include "ChangeList.h"
#include "EntryRule.h"
#include "FileCalls.h"
#include "FolderLock.h"
#include "RenameWindow.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <optional>
#include <unordered_set>

namespace nomvex::rename {

namespace {

// The file list as a run reads it: under the folder's lock, again.
std::size_t ReadUnderLock(RenameWindow& window, FileCalls& calls, std::optional<FolderLock>& lock) {
    const int folder = window.FileListFolder();
    lock.emplace(calls, folder);
    window.ReadFileListAgain();
    if (window.FileListFolder() != folder) {
        lock.emplace(calls, window.FileListFolder());
        window.ReadFileListAgain();
    }
    return window.FileListCount();
}

}  // namespace

DryRun::DryRun(RenameWindow& window, FileCalls& calls) : m_report(0, RunReport::Mode::DryRun) {
    std::optional<FolderLock> lock;
    const std::size_t count = ReadUnderLock(window, calls, lock);
    m_report = RunReport(count, RunReport::Mode::DryRun);
    const int folder = window.FileListFolder();
    long longest = folder >= 0 ? ::fpathconf(folder, _PC_NAME_MAX) : -1;
    if (longest <= 0) {
        longest = NAME_MAX;
    }
    // The change list the run would create, and whether it can be: a files.txt that is no
    // regular file is not, and is then renamed like any other entry.
    struct stat list {};
    const bool listThere =
        folder >= 0 &&
        calls.StatNoFollow(folder, std::string(ChangeList::kFileName).c_str(), list) == 0;
    bool listMade = true;
    if (folder < 0) {
        m_report.SetChangeList(ChangeList::State::NotCreated, EBADF);
        listMade = false;
    } else if (listThere && !S_ISREG(list.st_mode)) {
        m_report.SetChangeList(ChangeList::State::NotCreated, ChangeList::kNotRegular);
        listMade = false;
    }
    const EntryRule rule(calls, folder, window.BaseName(), [&](const std::string& entry) {
        // The list there, or the one the run creates first.
        struct stat st;
        return listMade && (entry == ChangeList::kFileName ||
                            (listThere && calls.StatNoFollow(folder, entry.c_str(), st) == 0 &&
                             st.st_dev == list.st_dev && st.st_ino == list.st_ino));
    });
    std::unordered_set<std::string> taken, freed;  // by the run's earlier renames
    const auto there = [&](const std::string& name) {
        struct stat st;
        return (calls.StatNoFollow(folder, name.c_str(), st) == 0 && !freed.count(name)) ||
               taken.count(name);
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::string entry = window.FileListEntry(i);
        const EntryRule::Decision decision = rule.Decide(i, entry);
        const std::string& newName = decision.newName;
        ChangeList::AppendLine(m_lines, entry, newName);
        // What the rename would answer.
        int error = 0;
        if (decision.step == EntryRule::Step::Rename) {
            if (!there(entry)) {
                error = ENOENT;
            } else if (newName.size() > static_cast<std::size_t>(longest)) {
                error = ENAMETOOLONG;
            } else if (there(newName)) {
                error = EEXIST;
            } else {
                taken.insert(newName);
                taken.erase(entry);
                freed.insert(entry);
                freed.erase(newName);
            }
        }
        EntryRule::Tell(m_report, entry, decision, error, false);
    }
}

}  // namespace nomvex::rename
