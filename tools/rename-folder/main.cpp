// rename-folder FOLDER PATTERN BASENAME
//
// Renames the files of FOLDER that match PATTERN exactly as the main window's rename command
// does: the same file list, in the same order, the same renames and the same change list.
// Made for timing the engine beside other tools, and for renaming without a display.
//
// Exit status: 0 when every listed file but the change list itself was renamed and the
// change list was written whole; 1 otherwise, with the window's report on standard error,
// and 1 for a FOLDER that is not a folder (nothing is done); 2 for wrong arguments.

#include "base/PathNames.h"
#include "rename/ChangeList.h"
#include "rename/HeadlessRenameWindow.h"
#include "rename/RenameEngine.h"

#include "platform/forms/NoProgramStarter.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: rename-folder FOLDER PATTERN BASENAME\n"
    "Renames every file of FOLDER that matches PATTERN (such as *.jpg, or\n"
    "*.jpg;*.png) to BASENAME, its position in the sorted list and its old\n"
    "extension, never replacing a file, and writes the list of changes to\n"
    "FOLDER/files.txt.\n"
    "Exits with 0 when every listed file was renamed and the list was written whole,\n"
    "1 when not (saying why), and 2 for wrong arguments.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 4) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    char resolved[PATH_MAX];
    if (::realpath(argv[1], resolved) == nullptr) {
        std::fprintf(stderr, "rename-folder: cannot use the folder %s: %s\n", argv[1],
                     std::strerror(errno));
        return 1;
    }
    nomvex::rename::HeadlessRenameWindow window(resolved, argv[2], argv[3]);
    if (window.FileListFolder() < 0) {
        std::fprintf(stderr, "rename-folder: cannot use the folder %s: %s\n", argv[1],
                     std::strerror(window.Files().FolderError()));
        return 1;
    }
    const std::size_t listed = window.FileListCount();
    nomvex::forms::NoProgramStarter noEditor;
    nomvex::rename::RenameEngine engine(window, noEditor);
    engine.RenameAllFiles();
    std::printf("%zu files listed; changes in %s\n", listed,
                nomvex::base::JoinPath(resolved, nomvex::rename::ChangeList::kFileName).c_str());
    if (!window.LastMessage().empty()) {
        std::fprintf(stderr, "rename-folder: %s\n", window.LastMessage().c_str());
        return 1;
    }
    return 0;
}
