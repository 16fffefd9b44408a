#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace nomvex::rename {

class FileCalls;
class RunReport;

// What becomes of one entry of a run, decided in one place for the run and its dry run: its
// new name, and whether it stays as it is (the folder is gone, a name is not a plain name of
// the folder), is the change list the run writes, already carries its new name, or is to be
// renamed. Whether a rename can happen (the name taken, too long, the file gone) is the
// rename's answer, or for a dry run what the folder shows; either way it reaches the report
// through Tell, so that both say the same of the same folder.
class EntryRule {
public:
    enum class Step {
        Kept,          // stays as it is, for the decision's reason
        TheList,       // the change list of the run: it keeps its own name
        AlreadyNamed,  // its name is its new name, and it is still there
        Gone,          // its name is its new name, but it is no longer there
        Rename,
    };
    struct Decision {
        std::string newName;
        Step step = Step::Rename;
        std::string reason;  // for Kept
    };

    // dirfd: the run's folder, -1 when it could not be opened. isTheList tells whether an
    // entry is the run's change list; it is asked only of plain names.
    EntryRule(FileCalls& calls, int dirfd, std::string baseName,
              std::function<bool(const std::string&)> isTheList);

    Decision Decide(std::size_t index, const std::string& entry) const;

    // Whether the folder still holds name. A look-up may answer from a cache (sshfs keeps a
    // file's attributes for some 20 s after it went on the server), so a plain file counts as
    // there only when it can also be opened, which reaches the server.
    static bool StillThere(FileCalls& calls, int dirfd, const std::string& name);

    // Tells the report what became of the entry: the decision, and for Step::Rename the
    // rename's answer, 0 or an errno value; oldThere says, for ENOENT, that the old name was
    // still there (a name the file system cannot hold, as some answer) rather than gone.
    static void Tell(RunReport& report, const std::string& entry, const Decision& decision,
                     int error = 0, bool oldThere = false);

private:
    FileCalls& m_calls;
    int m_dirfd;
    std::string m_baseName;
    std::function<bool(const std::string&)> m_isTheList;
};

}  // namespace nomvex::rename
