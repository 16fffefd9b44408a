#pragma once

#include "RunReport.h"

#include <string>

namespace nomvex::rename {

class FileCalls;
class RenameWindow;

// What a run would do now, without renaming or writing anything: the change list it would
// write, and its report, from what the folder holds and the names the run's own earlier
// renames would free or take. A new name that is taken or cannot be a name of the folder
// makes a rename look impossible. Names are compared as their bytes; a folder that folds
// case may still refuse a name that only differs in case from one that is there.
class DryRun {
public:
    DryRun(const RenameWindow& window, FileCalls& calls);

    const std::string& Lines() const { return m_lines; }
    const RunReport& Report() const { return m_report; }

private:
    std::string m_lines;
    RunReport m_report;
};

}  // namespace nomvex::rename
