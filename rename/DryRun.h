#pragma once

#include "RunReport.h"

#include <string>

namespace nomvex::rename {

class FileCalls;
class RenameWindow;

// What a run would do now, without renaming or writing anything: the change list it would
// write, and its report. Like a run it takes the folder's lock and reads the file list again
// under it, and decides each entry by the run's own rule (EntryRule); where the run would
// rename, what the folder holds and the names the run's own earlier renames would free or
// take say whether the rename could happen. Names are compared as their bytes; a folder that
// folds case may still refuse a name that only differs in case from one that is there.
class DryRun {
public:
    DryRun(RenameWindow& window, FileCalls& calls);

    const std::string& Lines() const { return m_lines; }
    const RunReport& Report() const { return m_report; }

private:
    std::string m_lines;
    RunReport m_report;
};

}  // namespace nomvex::rename
