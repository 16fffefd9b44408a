#pragma once

#include "rename/RenameWindow.h"

#include <QPointer>

#include <functional>
#include <string>
#include <string_view>

namespace nomvex::qtui {
class QtControlHost;
class QtDriveList;
class QtFileList;
class QtFolderList;
class QtLabel;
class QtTextBox;
}  // namespace nomvex::qtui

namespace nomvex::app {

struct MainWindowControls;

// The main window as the rename engine sees it: its file list's model, the base-name box,
// the three lists' Enabled, the prompt label and the "Open File" button's own Enabled. It
// takes the controls of the window as loaded; once the window has gone, what the engine
// reads is empty and what it sets goes nowhere.
class MainRenameWindow final : public rename::RenameWindow {
public:
    // showMessage shows a message box owned by the main window.
    explicit MainRenameWindow(std::function<void(std::string_view)> showMessage);

    // The controls of the window, once it is loaded.
    void Attach(const MainWindowControls& controls);

    std::string FileListPath() const override;
    int FileListFolder() const override;
    void ReadFileListAgain() override;
    std::size_t FileListCount() const override;
    std::string FileListEntry(std::size_t i) const override;
    std::string BaseName() const override;
    void SetFileListEnabled(bool enabled) override;
    void SetFolderListEnabled(bool enabled) override;
    void SetDriveListEnabled(bool enabled) override;
    void RefreshFileList() override;
    void SetPrompt(std::string_view caption) override;
    void SetOpenButtonEnabled(bool enabled) override;
    void ShowMessage(std::string_view text) override;

    // While a step on another thread is short, the lists look as they did: what the engine
    // sets of their Enabled is kept and shown only by ShowHeldLook, or when the hold ends.
    void HoldLook();
    void ShowHeldLook();

private:
    struct Look {
        bool files = true, folders = true, drives = true;
    };
    bool m_holding = false;
    Look m_look;
    std::function<void(std::string_view)> m_showMessage;
    QPointer<qtui::QtFileList> m_files;
    QPointer<qtui::QtFolderList> m_folders;
    QPointer<qtui::QtDriveList> m_drives;
    QPointer<qtui::QtTextBox> m_baseName;
    QPointer<qtui::QtLabel> m_prompt;
    QPointer<qtui::QtControlHost> m_openButton;
};

}  // namespace nomvex::app
