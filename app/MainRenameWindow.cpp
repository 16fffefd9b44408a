/*
 * Passes the engine's reads and writes on to the window's controls through pointers that turn null
 * when a control is destroyed, so each use tests its pointer first. Attach fills them in. The
 * Enabled states of the three lists also go through a remembered look, which a hold keeps from the
 * widgets until ShowHeldLook applies it.
 */
#include "app/MainRenameWindow.h"

#include "app/MainWindowControls.h"
#include "controls/button/XpBs.h"
#include "platform/qt/controls/QtDriveList.h"
#include "platform/qt/controls/QtFileList.h"
#include "platform/qt/controls/QtFolderList.h"
#include "platform/qt/controls/QtLabel.h"
#include "platform/qt/controls/QtTextBox.h"
#include "platform/qt/hosting/QtControlHost.h"

namespace nomvex::app {

MainRenameWindow::MainRenameWindow(std::function<void(std::string_view)> showMessage)
    : m_showMessage(std::move(showMessage)) {}

// Replaces the pointers only: the remembered look and a hold in force carry over.
void MainRenameWindow::Attach(const MainWindowControls& controls) {
    m_files = controls.files;
    m_folders = controls.folders;
    m_drives = controls.drives;
    m_baseName = controls.baseName;
    m_prompt = controls.prompt;
    m_openButton = controls.openButton;
}

std::string MainRenameWindow::FileListPath() const {
    return m_files ? m_files->Path() : std::string();
}

// -1 means no folder, since 0 is a valid descriptor.
int MainRenameWindow::FileListFolder() const {
    return m_files ? m_files->FolderFd() : -1;
}

void MainRenameWindow::ReadFileListAgain() {
    // Cheap, and shown at once: where the folder changed since it was shown, the run renames
    // what it holds now, and the list says so.
    if (m_files) {
        m_files->Refresh();
    }
}

std::size_t MainRenameWindow::FileListCount() const {
    return m_files ? m_files->Model().Count() : 0;
}

std::string MainRenameWindow::FileListEntry(std::size_t i) const {
    return m_files ? std::string(m_files->Model().Entry(i)) : std::string();
}

std::string MainRenameWindow::BaseName() const {
    return m_baseName ? m_baseName->Text() : std::string();
}

// The state is recorded even during a hold: false set then leaves the list as it looks, and
// ShowHeldLook disables it later.
void MainRenameWindow::SetFileListEnabled(bool enabled) {
    m_look.files = enabled;
    if (m_files && !m_holding) {
        m_files->setEnabled(enabled);
    }
}

void MainRenameWindow::SetFolderListEnabled(bool enabled) {
    m_look.folders = enabled;
    if (m_folders && !m_holding) {
        m_folders->setEnabled(enabled);
    }
}

void MainRenameWindow::SetDriveListEnabled(bool enabled) {
    m_look.drives = enabled;
    if (m_drives && !m_holding) {
        m_drives->setEnabled(enabled);
    }
}

void MainRenameWindow::RefreshFileList() {
    if (m_files) {
        m_files->Refresh();
    }
}

void MainRenameWindow::SetPrompt(std::string_view caption) {
    if (m_prompt) {
        m_prompt->SetCaption(caption);
    }
}

void MainRenameWindow::SetOpenButtonEnabled(bool enabled) {
    if (m_openButton) {
        // The cast is unchecked, so the host must hold an XpBs. This state is not part of the held
        // look and takes effect during a hold too.
        static_cast<controls::XpBs&>(m_openButton->Control()).SetEnabled(enabled);
    }
}

void MainRenameWindow::HoldLook() {
    m_holding = true;
}

void MainRenameWindow::ShowHeldLook() {
    // Cleared first, because the setters below leave the widgets alone while a hold stands.
    m_holding = false;
    SetFileListEnabled(m_look.files);
    SetFolderListEnabled(m_look.folders);
    SetDriveListEnabled(m_look.drives);
}

void MainRenameWindow::ShowMessage(std::string_view text) {
    if (m_showMessage) {
        m_showMessage(text);
    }
}

}  // namespace nomvex::app
