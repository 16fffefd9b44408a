#pragma once

#include "RenameWindow.h"

#include "platform/forms/files/FileListModel.h"

#include <string>

namespace nomvex::rename {

// A main window without a screen: the file list model, a base name, and the rest of the
// window's state kept as values. The command-line harness and the benchmarks run the
// engine on it, so that they do exactly what the window does.
class HeadlessRenameWindow : public RenameWindow {
public:
    // reading Later opens the folder and leaves the list empty until it is read again: a run
    // reads it under the folder's lock anyway.
    HeadlessRenameWindow(std::string folder, std::string_view pattern, std::string baseName,
                         forms::FileListModel::Reading reading = forms::FileListModel::Reading::Now)
        : m_files(std::move(folder), pattern, reading), m_baseName(std::move(baseName)) {}

    forms::FileListModel& Files() { return m_files; }
    const std::string& Prompt() const { return m_prompt; }
    bool OpenButtonEnabled() const { return m_openButtonEnabled; }
    bool ListsEnabled() const { return m_listsEnabled; }
    const std::string& LastMessage() const { return m_message; }

    std::string FileListPath() const override { return m_files.Path(); }
    int FileListFolder() const override { return m_files.FolderFd(); }
    void ReadFileListAgain() override { m_files.Refresh(); }
    std::size_t FileListCount() const override { return m_files.Count(); }
    std::string FileListEntry(std::size_t i) const override {
        return std::string(m_files.Entry(i));
    }
    std::string BaseName() const override { return m_baseName; }
    void SetFileListEnabled(bool enabled) override { m_listsEnabled = enabled; }
    void SetFolderListEnabled(bool enabled) override { m_listsEnabled = enabled; }
    void SetDriveListEnabled(bool enabled) override { m_listsEnabled = enabled; }
    void RefreshFileList() override { m_files.Refresh(); }
    void SetPrompt(std::string_view caption) override { m_prompt = caption; }
    void SetOpenButtonEnabled(bool enabled) override { m_openButtonEnabled = enabled; }
    void ShowMessage(std::string_view text) override { m_message = text; }

private:
    forms::FileListModel m_files;
    std::string m_baseName;
    std::string m_prompt;
    std::string m_message;
    bool m_openButtonEnabled = false;
    bool m_listsEnabled = true;
};

}  // namespace nomvex::rename
