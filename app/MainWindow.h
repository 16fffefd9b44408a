#pragma once

#include "app/MainRenameWindow.h"

#include "help/Help.h"
#include "help/Link.h"
#include "platform/forms/services/Services.h"
#include "platform/qt/forms/QtForm.h"
#include "rename/RenameEngine.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace nomvex::app {

class AboutWindow;

// The main window, frmnomvex: it keeps the drive, folder and file lists in step, applies
// every edit of the pattern at once, runs the rename engine over its file list from the menu,
// its shortcut and the first toolbar button, opens the change list from "Open File", undoes
// the last run of the folder shown, and reaches help, the maker's web site and the about
// window. Unloading it, by the Exit item, the third toolbar button or the close box, quits
// help and ends the program.
class MainWindow {
public:
    // The window from its description; help, the web link, message boxes and the editor
    // through the services given.
    MainWindow(std::unique_ptr<qtui::QtForm> form, forms::Services services, AboutWindow& about);

    // Loads and shows the window; its Load steps run first.
    qtui::QtForm::LoadError Show();
    qtui::QtForm& Form() { return *m_form; }
    help::Help& Help() { return m_help; }
    rename::RenameWindow& RenameWindow() { return m_renameWindow; }

    // After the window has been unloaded and help quit: the program ends here.
    std::function<void()> onUnloaded;
    // Shows a message of the main window's own, modal, with the window as its owner; tests
    // may look at the messages in its place.
    std::function<void(std::string_view text)> showMessage;

private:
    void Load();
    void Unload();
    void ApplyPattern();
    void DriveChanged();
    void FolderChanged();
    void FolderRefused(const std::string& path);
    void ToolbarClicked(int index);
    // The rename command: on a share where no way of renaming is enforced, asks the user
    // first, once for each folder agreed to.
    void Rename();
    // Enables the undo item when the folder that the file list shows has a run to undo.
    void UpdateUndoItem();
    void ShowAbout();
    void Message(std::string_view text);

    std::unique_ptr<qtui::QtForm> m_form;
    AboutWindow& m_about;
    help::Help m_help;
    help::Link m_link;
    MainRenameWindow m_renameWindow;
    rename::RenameEngine m_engine;
    forms::MessageBoxes& m_messageBoxes;
    std::set<std::string> m_unsafeSharesAgreed;
    // While the lists are put back where they were, their Change events move nothing.
    bool m_restoring = false;
};

}  // namespace nomvex::app
