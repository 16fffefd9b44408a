#include "DryRun.h"

#include "ChangeList.h"
#include "FileCalls.h"
#include "NewNames.h"
#include "RenameWindow.h"
#include "base/PathNames.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <unordered_set>

namespace nomvex::rename {

DryRun::DryRun(const RenameWindow& window, FileCalls& calls)
    : m_report(window.FileListCount(), RunReport::Mode::DryRun) {
    const int folder = window.FileListFolder();
    const std::size_t count = window.FileListCount();
    const std::string baseName = window.BaseName();
    long longest = folder >= 0 ? ::fpathconf(folder, _PC_NAME_MAX) : -1;
    if (longest <= 0) {
        longest = NAME_MAX;
    }
    // The change list the run would create, and whether it can be.
    struct stat list {};
    const bool listThere =
        folder >= 0 &&
        calls.StatNoFollow(folder, std::string(ChangeList::kFileName).c_str(), list) == 0;
    if (folder < 0) {
        m_report.SetChangeList(ChangeList::State::NotCreated, EBADF);
    } else if (listThere && !S_ISREG(list.st_mode)) {
        m_report.SetChangeList(ChangeList::State::NotCreated, ChangeList::kNotRegular);
    }
    std::unordered_set<std::string> taken, freed;  // by the run's earlier renames
    for (std::size_t i = 0; i < count; ++i) {
        const std::string entry = window.FileListEntry(i);
        const std::string newName = NewNameFor(baseName, i, entry);
        m_lines.append(entry)
            .append(ChangeList::kSeparator)
            .append(newName)
            .append(ChangeList::kLineEnd);
        struct stat st;
        const auto there = [&](const std::string& name) {
            return (calls.StatNoFollow(folder, name.c_str(), st) == 0 && !freed.count(name)) ||
                   taken.count(name);
        };
        if (folder < 0) {
            m_report.Kept(entry, newName, "the folder could not be opened");
        } else if (!base::IsPlainFileName(entry) || !base::IsPlainFileName(newName)) {
            m_report.Kept(entry, newName, "not a plain file name");
        } else if (entry == ChangeList::kFileName ||
                   (listThere && S_ISREG(list.st_mode) &&
                    calls.StatNoFollow(folder, entry.c_str(), st) == 0 &&
                    st.st_dev == list.st_dev && st.st_ino == list.st_ino)) {
            m_report.WasTheList();  // the list there, or the one the run creates first
        } else if (!there(entry)) {
            m_report.Kept(entry, newName, "the file is no longer there");
        } else if (entry == newName) {
            m_report.Renamed();
        } else if (newName.size() > static_cast<std::size_t>(longest)) {
            m_report.Kept(entry, newName, "too long for this file system");
        } else if (there(newName)) {
            m_report.Kept(entry, newName, "the name is taken");
        } else {
            m_report.Renamed();
            taken.insert(newName);
            taken.erase(entry);
            freed.insert(entry);
            freed.erase(newName);
        }
    }
}

}  // namespace nomvex::rename
