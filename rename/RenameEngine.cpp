#include "RenameEngine.h"

#include "ChangeList.h"
#include "FileCalls.h"
#include "NewNames.h"
#include "NoReplaceRename.h"
#include "RenameWindow.h"

#include "base/PathNames.h"
#include "platform/forms/ProgramStarter.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string>

namespace nomvex::rename {

namespace {

// An open folder for the length of a run; -1 when it cannot be opened, and every rename in
// it then fails like any other.
class FolderHandle {
public:
    explicit FolderHandle(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~FolderHandle() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

std::string WhyNotOpened(const forms::StartOutcome& outcome) {
    using Kind = forms::StartOutcome::Kind;
    const std::string opener(RenameEngine::kOpener);
    switch (outcome.kind) {
        case Kind::NotStarted:
            if (outcome.code == ENOENT) {
                return opener + " was not found; install the xdg-utils package";
            }
            return opener + " could not be started: " + std::strerror(outcome.code);
        case Kind::Failed:
            // The exit statuses that xdg-open documents.
            switch (outcome.code) {
                case 2:
                    return "the file does not exist";
                case 3:
                    return "no program that opens text files was found";
                case 4:
                    return "the program that opens text files reported a failure";
                default:
                    return opener + " ended with status " + std::to_string(outcome.code);
            }
        case Kind::Signalled:
            return opener + " was stopped by signal " + std::to_string(outcome.code);
        case Kind::Succeeded:
            break;
    }
    return {};
}

}  // namespace

RenameEngine::RenameEngine(RenameWindow& window, forms::ProgramStarter& starter, FileCalls& calls)
    : m_window(window), m_starter(starter), m_calls(calls) {}

RenameEngine::RenameEngine(RenameWindow& window, forms::ProgramStarter& starter)
    : RenameEngine(window, starter, FileCalls::System()) {}

void RenameEngine::RenameAllFiles() {
    m_window.SetFileListEnabled(false);
    m_window.SetFolderListEnabled(false);
    m_window.SetDriveListEnabled(false);

    const std::size_t count = m_window.FileListCount();
    const std::string baseName = m_window.BaseName();
    {
        const FolderHandle folder(m_window.FileListPath());
        ChangeList changeList(folder.Fd());
        NoReplaceRename renamer(m_calls);
        // The list is not refreshed during the loop: the entries read are the names the run
        // began with, even after earlier entries have their new names.
        for (std::size_t i = 0; i < count; ++i) {
            const std::string entry = m_window.FileListEntry(i);
            const std::string newName = NewNameFor(baseName, i, entry);
            if (folder.Fd() >= 0 && base::IsPlainFileName(entry) &&
                base::IsPlainFileName(newName) && !changeList.IsThisList(folder.Fd(), entry)) {
                renamer.Rename(folder.Fd(), entry, newName);
            }
            changeList.AddLine(entry, newName);
        }
        changeList.Close();
    }

    m_window.SetFileListEnabled(true);
    m_window.SetFolderListEnabled(true);
    m_window.SetDriveListEnabled(true);
    m_window.RefreshFileList();
    m_window.SetPrompt(kPrompt);
    m_window.SetOpenButtonEnabled(true);
}

void RenameEngine::OpenChangeList() {
    const std::string path = base::JoinPath(m_window.FileListPath(), ChangeList::kFileName);
    m_starter.Start({std::string(kOpener), path}, [&window = m_window,
                                                   path](const forms::StartOutcome& outcome) {
        if (!outcome.Ok()) {
            window.ShowMessage("The list of renamed files, " + path +
                               ", could not be opened: " + WhyNotOpened(outcome) + ".");
        }
    });
    m_window.SetOpenButtonEnabled(false);
    m_window.SetPrompt("");
}

}  // namespace nomvex::rename
