#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nomvex::rename {

// What a run needs from the main window: its file list, folder list, drive list, base-name
// box, prompt label and "Open File" button. Names and paths are bytes, as the file system
// holds them.
class RenameWindow {
public:
    virtual ~RenameWindow() = default;

    // The file list's current folder, absolute.
    virtual std::string FileListPath() const = 0;
    // The folder the file list read, kept open by the list: a run renames in exactly that
    // folder, whatever its path names by then. -1 when it could not be opened.
    virtual int FileListFolder() const = 0;
    // Reads the file list again from the folder it keeps open (FileListFolder), now: a run
    // calls it once it holds the folder's lock, so that it renames what the folder holds then,
    // whatever the list showed before.
    virtual void ReadFileListAgain() = 0;
    virtual std::size_t FileListCount() const = 0;
    virtual std::string FileListEntry(std::size_t i) const = 0;
    virtual std::string BaseName() const = 0;

    virtual void SetFileListEnabled(bool enabled) = 0;
    virtual void SetFolderListEnabled(bool enabled) = 0;
    virtual void SetDriveListEnabled(bool enabled) = 0;
    // Reads the folder again with the current pattern.
    virtual void RefreshFileList() = 0;
    virtual void SetPrompt(std::string_view caption) = 0;
    virtual void SetOpenButtonEnabled(bool enabled) = 0;

    // A modal message to the user; for failures that the user has to know of, such as a run
    // that did not rename every file or could not write its whole change list.
    virtual void ShowMessage(std::string_view text) = 0;
};

}  // namespace nomvex::rename
