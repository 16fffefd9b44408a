// rename-folder FOLDER PATTERN BASENAME
//
// Renames the files of FOLDER that match PATTERN exactly as the main window's rename command
// does: the same file list, in the same order, the same renames and the same change list.
// Made for timing the engine beside other tools, and for renaming without a display.

#include "base/PathNames.h"
#include "rename/ChangeList.h"
#include "rename/HeadlessRenameWindow.h"
#include "rename/RenameEngine.h"

#include "platform/forms/NoProgramStarter.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr,
                     "usage: rename-folder FOLDER PATTERN BASENAME\n"
                     "Renames every file of FOLDER that matches PATTERN (such as *.jpg, or\n"
                     "*.jpg;*.png) to BASENAME, its position in the sorted list and its old\n"
                     "extension, never replacing a file, and writes the list of changes to\n"
                     "FOLDER/files.txt.\n");
        return argc == 2 ? 0 : 2;
    }
    char resolved[PATH_MAX];
    if (::realpath(argv[1], resolved) == nullptr) {
        std::fprintf(stderr, "rename-folder: cannot use the folder %s: %s\n", argv[1],
                     std::strerror(errno));
        return 1;
    }
    nomvex::rename::HeadlessRenameWindow window(resolved, argv[2], argv[3]);
    const std::size_t listed = window.FileListCount();
    nomvex::forms::NoProgramStarter noEditor;
    nomvex::rename::RenameEngine engine(window, noEditor);
    engine.RenameAllFiles();
    std::printf("%zu files listed; changes in %s\n", listed,
                nomvex::base::JoinPath(resolved, nomvex::rename::ChangeList::kFileName).c_str());
    return 0;
}
