// nomvex-rename [--no-journal] [--unsafe-share] FOLDER PATTERN BASENAME
// nomvex-rename --dry-run FOLDER PATTERN BASENAME
// nomvex-rename --undo [--skip-pending] FOLDER
// nomvex-rename --help | --version
//
// Renames the files of FOLDER that match PATTERN exactly as the main window's rename command
// does: the same file list, in the same order, the same renames, the same change list and the
// same journal; shows what a run would do; or undoes the folder's most recent run that still
// has files to give back. Made for scripting
// renames, for renaming without a display, and for timing the engine beside other tools.
//
// Exit status: 0 when every listed file but the change list itself was renamed and the
// change list and the journal were written whole (for --dry-run: when every rename looks
// possible; for --undo: when every file of the run undone got its old name back, or there was
// nothing to undo); 1 otherwise, with the run's report on standard error, and 1 for a
// FOLDER that is not a folder (nothing is done); 2 for wrong arguments. The folder is listed
// only once the run holds its lock, so a run that waited for another run or undo renames
// what that one left.
//
// SIGINT and SIGTERM during a run or an undo stop it after the file under way: what it did
// is in the change list and the journal, as after a whole run, the report says it was
// stopped, and the exit status is 1. While the run waits for the folder's lock they take
// effect once it has the lock, before its first file.

#include "base/PathNames.h"
#include "rename/CancelToken.h"
#include "rename/ChangeList.h"
#include "rename/DryRun.h"
#include "rename/FileCalls.h"
#include "rename/HeadlessRenameWindow.h"
#include "rename/JournalStore.h"
#include "rename/RenameEngine.h"

#include "platform/forms/NoProgramStarter.h"

#include <signal.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

nomvex::rename::CancelToken g_cancel;

extern "C" void Stop(int) {
    g_cancel.Cancel();  // one lock-free store: all a signal handler may do here
}

// From here on SIGINT and SIGTERM cancel the run instead of killing the process. SA_RESTART:
// a wait for the folder's lock or a write goes on rather than failing with EINTR.
void CancelOnSignals() {
    struct sigaction action = {};
    action.sa_handler = Stop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM}) {
        ::sigaction(signal, &action, nullptr);
    }
}

constexpr const char* kUsage =
    "usage: nomvex-rename [--no-journal] [--unsafe-share] FOLDER PATTERN BASENAME\n"
    "       nomvex-rename --dry-run FOLDER PATTERN BASENAME\n"
    "       nomvex-rename --undo [--skip-pending] FOLDER\n"
    "       nomvex-rename --help | --version\n"
    "Renames every file of FOLDER that matches PATTERN (such as *.jpg, or\n"
    "*.jpg;*.png) to BASENAME, its position in the sorted list and its old\n"
    "extension, never replacing a file, and writes the list of changes to\n"
    "FOLDER/files.txt. Each run is kept in a journal under $XDG_STATE_HOME/nomvex\n"
    "(~/.local/state/nomvex), so that the folder's last 20 runs can be undone.\n"
    "\n"
    "  --dry-run     print the list of changes that a run would write, exactly its\n"
    "                lines, and rename and write nothing\n"
    "  --undo        give the files of FOLDER's most recent run their old names back,\n"
    "                each only while its new name still holds the very file renamed;\n"
    "                each undo goes one run further back; files that could not go\n"
    "                back for now (pending) are tried again first\n"
    "  --skip-pending  with --undo: leave the pending files of later runs and go on\n"
    "                to the run before them\n"
    "  --no-journal  run without the journal (for scripts that keep their own)\n"
    "  --unsafe-share  rename also on a share where no way of renaming keeps\n"
    "                another computer's file from being replaced (smbnetfs, FUSE\n"
    "                daemons not known); without it nothing is renamed there\n"
    "  --help        print this text and exit\n"
    "  --version     print the name and version and exit\n"
    "  --            what follows is FOLDER, PATTERN and BASENAME, even if it starts\n"
    "                with --\n"
    "\n"
    "Exits with 0 when every listed file was renamed and the list and the journal\n"
    "were written whole (--dry-run: when every rename looks possible; --undo: when\n"
    "every file got its old name back, or there was nothing to undo), 1 when not\n"
    "(saying why on standard error), and 2 for wrong arguments. SIGINT (Ctrl+C) and\n"
    "SIGTERM stop a run or an undo after the file under way, write its list and\n"
    "journal, and exit with 1.\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

struct Arguments {
    bool dryRun = false, undo = false, noJournal = false, skipPending = false, unsafeShare = false;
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
        } else if (options && std::strcmp(arg, "--skip-pending") == 0) {
            args.skipPending = true;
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
    return !args.skipPending && args.rest.size() == 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("nomvex-rename (Nomvex Pro) " NOMVEX_VERSION "\n", stdout);
        return 0;
    }
    Arguments args;
    if (!Parse(argc, argv, args)) {
        return Usage();
    }
    char resolved[PATH_MAX];
    if (::realpath(args.rest[0], resolved) == nullptr) {
        std::fprintf(stderr, "nomvex-rename: cannot use the folder %s: %s\n", args.rest[0],
                     std::strerror(errno));
        return 1;
    }
    nomvex::rename::HeadlessRenameWindow window(resolved, args.undo ? "" : args.rest[1],
                                                args.undo ? "" : args.rest[2],
                                                nomvex::forms::FileListModel::Reading::Later);
    if (window.FileListFolder() < 0) {
        std::fprintf(stderr, "nomvex-rename: cannot use the folder %s: %s\n", args.rest[0],
                     std::strerror(window.Files().FolderError()));
        return 1;
    }
    const std::string changes =
        nomvex::base::JoinPath(resolved, nomvex::rename::ChangeList::kFileName);

    if (args.dryRun) {
        const nomvex::rename::DryRun dry(window, nomvex::rename::FileCalls::System());
        std::fwrite(dry.Lines().data(), 1, dry.Lines().size(), stdout);
        if (!dry.Report().Succeeded()) {
            std::fprintf(stderr, "nomvex-rename: %s\n", dry.Report().Message().c_str());
            return 1;
        }
        return 0;
    }

    nomvex::forms::NoProgramStarter noEditor;
    auto journal = nomvex::rename::JournalStore::FromEnvironment();
    nomvex::rename::RenameEngine engine(window, noEditor, nomvex::rename::FileCalls::System(),
                                        args.noJournal ? nullptr : &journal);
    if (args.undo) {
        CancelOnSignals();  // Parse refused --no-journal with --undo: there is a journal
        const auto report =
            engine.StartUndo({.skipPending = args.skipPending}, nullptr, &g_cancel).Undo();
        if (report.Failed()) {
            std::fprintf(stderr, "nomvex-rename: %s\n", report.Message().c_str());
            return 1;
        }
        if (!report.Done()) {
            std::printf("%s\n", report.Message().c_str());
        } else {
            std::printf("%s; changes in %s\n", report.UndoneText().c_str(), changes.c_str());
        }
        return 0;
    }

    CancelOnSignals();
    // The pieces a window's worker thread runs; there is no list to show afterwards.
    const nomvex::rename::RunReport report =
        engine.StartRun(args.rest[1], {.allowUnsafeShare = args.unsafeShare}, nullptr, &g_cancel)
            .Run();
    if (report.Refused()) {
        // Nothing was done, and the folder's files were not even listed.
        std::fprintf(stderr,
                     "nomvex-rename: %s To rename there all the same, run again with "
                     "--unsafe-share.\n",
                     report.Message().c_str());
        return 1;
    }
    const std::size_t listed = report.ListedCount();
    std::printf("%zu %s listed; changes in %s\n", listed, listed == 1 ? "file" : "files",
                changes.c_str());
    // A run that succeeded may still have a note: another program's file that met it.
    if (const std::string message = report.Message(); !message.empty()) {
        std::fprintf(stderr, "nomvex-rename: %s\n", message.c_str());
    }
    return report.Succeeded() ? 0 : 1;
}
