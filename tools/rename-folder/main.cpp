// rename-folder [--no-journal] [--unsafe-share] FOLDER PATTERN BASENAME
// rename-folder --dry-run FOLDER PATTERN BASENAME
// rename-folder --undo FOLDER
//
// Renames the files of FOLDER that match PATTERN exactly as the main window's rename command
// does: the same file list, in the same order, the same renames, the same change list and the
// same journal; shows what a run would do; or undoes the folder's last run. Made for scripting
// renames, for renaming without a display, and for timing the engine beside other tools.
//
// Exit status: 0 when every listed file but the change list itself was renamed and the
// change list and the journal were written whole (for --dry-run: when every rename looks
// possible; for --undo: when every file of the last run got its old name back, or there was
// nothing to undo); 1 otherwise, with the window's report on standard error, and 1 for a
// FOLDER that is not a folder (nothing is done); 2 for wrong arguments.

#include "base/PathNames.h"
#include "rename/ChangeList.h"
#include "rename/DryRun.h"
#include "rename/FileCalls.h"
#include "rename/HeadlessRenameWindow.h"
#include "rename/JournalStore.h"
#include "rename/RenameEngine.h"
#include "rename/ShareSafety.h"

#include "platform/forms/NoProgramStarter.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: rename-folder [--no-journal] [--unsafe-share] FOLDER PATTERN BASENAME\n"
    "       rename-folder --dry-run FOLDER PATTERN BASENAME\n"
    "       rename-folder --undo FOLDER\n"
    "Renames every file of FOLDER that matches PATTERN (such as *.jpg, or\n"
    "*.jpg;*.png) to BASENAME, its position in the sorted list and its old\n"
    "extension, never replacing a file, and writes the list of changes to\n"
    "FOLDER/files.txt. Each run is kept in a journal under $XDG_STATE_HOME/nomvex\n"
    "(~/.local/state/nomvex), so that the folder's last run can be undone.\n"
    "\n"
    "  --dry-run     print the list of changes that a run would write, exactly its\n"
    "                lines, and rename and write nothing\n"
    "  --undo        give the files of FOLDER's last run their old names back, each\n"
    "                only while its new name still holds the very file renamed;\n"
    "                once: a second undo does nothing\n"
    "  --no-journal  run without the journal (for scripts that keep their own)\n"
    "  --unsafe-share  rename also on a share where no way of renaming keeps\n"
    "                another computer's file from being replaced (smbnetfs, FUSE\n"
    "                daemons not known); without it nothing is renamed there\n"
    "  --            what follows is FOLDER, PATTERN and BASENAME, even if it starts\n"
    "                with --\n"
    "\n"
    "Exits with 0 when every listed file was renamed and the list and the journal\n"
    "were written whole (--dry-run: when every rename looks possible; --undo: when\n"
    "every file got its old name back, or there was nothing to undo), 1 when not\n"
    "(saying why on standard error), and 2 for wrong arguments.\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

struct Arguments {
    bool dryRun = false, undo = false, noJournal = false, unsafeShare = false;
    std::vector<const char*> rest;
};

bool Parse(int argc, char** argv, Arguments& args) {
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (options && std::strcmp(arg, "--") == 0) {
            options = false;
        } else if (options && std::strcmp(arg, "--dry-run") == 0) {
            args.dryRun = true;
        } else if (options && std::strcmp(arg, "--undo") == 0) {
            args.undo = true;
        } else if (options && std::strcmp(arg, "--no-journal") == 0) {
            args.noJournal = true;
        } else if (options && std::strcmp(arg, "--unsafe-share") == 0) {
            args.unsafeShare = true;
        } else if (options && std::strncmp(arg, "--", 2) == 0) {
            return false;
        } else {
            args.rest.push_back(arg);
        }
    }
    if (args.undo) {
        return !args.dryRun && !args.noJournal && !args.unsafeShare && args.rest.size() == 1;
    }
    return args.rest.size() == 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Arguments args;
    if (!Parse(argc, argv, args)) {
        return Usage();
    }
    char resolved[PATH_MAX];
    if (::realpath(args.rest[0], resolved) == nullptr) {
        std::fprintf(stderr, "rename-folder: cannot use the folder %s: %s\n", args.rest[0],
                     std::strerror(errno));
        return 1;
    }
    nomvex::rename::HeadlessRenameWindow window(resolved, args.undo ? "" : args.rest[1],
                                                args.undo ? "" : args.rest[2]);
    if (window.FileListFolder() < 0) {
        std::fprintf(stderr, "rename-folder: cannot use the folder %s: %s\n", args.rest[0],
                     std::strerror(window.Files().FolderError()));
        return 1;
    }
    const std::string changes =
        nomvex::base::JoinPath(resolved, nomvex::rename::ChangeList::kFileName);

    if (args.dryRun) {
        const nomvex::rename::DryRun dry(window, nomvex::rename::FileCalls::System());
        std::fwrite(dry.Lines().data(), 1, dry.Lines().size(), stdout);
        if (!dry.Report().Succeeded()) {
            std::fprintf(stderr, "rename-folder: %s\n", dry.Report().Message().c_str());
            return 1;
        }
        return 0;
    }

    nomvex::forms::NoProgramStarter noEditor;
    auto journal = nomvex::rename::JournalStore::FromEnvironment();
    nomvex::rename::RenameEngine engine(window, noEditor, nomvex::rename::FileCalls::System(),
                                        args.noJournal ? nullptr : &journal);
    if (args.undo) {
        const auto report = engine.UndoLastRename();
        if (report.Failed()) {
            std::fprintf(stderr, "rename-folder: %s\n", report.Message().c_str());
            return 1;
        }
        if (!report.Done()) {
            std::printf("%s\n", report.Message().c_str());
        } else {
            std::printf("%zu files have their old names again; changes in %s\n",
                        report.UndoneCount(), changes.c_str());
        }
        return 0;
    }

    if (!args.unsafeShare) {
        if (const auto safety = nomvex::rename::ShareSafety::Of(window.FileListFolder());
            safety.NeedsConsent()) {
            std::fprintf(stderr,
                         "rename-folder: nothing was renamed: the folder %s %s. %s To rename "
                         "there all the same, run again with --unsafe-share.\n",
                         resolved, safety.Risk().c_str(),
                         std::string(nomvex::rename::ShareSafety::kAlone).c_str());
            return 1;
        }
    }
    engine.SetUnsafeShareAllowed(args.unsafeShare);
    const std::size_t listed = window.FileListCount();
    engine.RenameAllFiles();
    std::printf("%zu files listed; changes in %s\n", listed, changes.c_str());
    if (!window.LastMessage().empty()) {
        std::fprintf(stderr, "rename-folder: %s\n", window.LastMessage().c_str());
        return 1;
    }
    return 0;
}
