#pragma once

#include "app/MainRenameWindow.h"
#include "app/MainWindowControls.h"
#include "app/WorkerRun.h"

#include "help/Help.h"
#include "help/Link.h"
#include "platform/forms/services/Services.h"
#include "platform/qt/forms/QtForm.h"
#include "rename/RenameEngine.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QWidget>

namespace nomvex::qtui {
class InputGate;
class LiveFolderLists;
}  // namespace nomvex::qtui

namespace nomvex::app {

class AboutWindow;

// The main window, frmnomvex: it keeps the drive, folder and file lists in step, applies
// every edit of the pattern at once, runs the rename engine over its file list from the menu,
// its shortcut and the first toolbar button, opens the change list from "Open File", undoes
// the runs of the folder shown one after the other, and reaches help, the maker's web site and the
// about window. Unloading it, by the Exit item, the third toolbar button or the close box, quits
// help and ends the program.
class MainWindow {
public:
    // The window from its description; help, the web link, message boxes and the editor
    // through the services given.
    MainWindow(std::unique_ptr<qtui::QtForm> form, forms::Services services, AboutWindow& about);

    // Whether form's description has every control the window uses, of its kind.
    static forms::Result<void> Check(const qtui::QtForm& form);

    // Loads and shows the window; its Load steps run first.
    forms::Result<void> Show();
    qtui::QtForm& Form() { return *m_form; }
    help::Help& Help() { return m_help; }
    rename::RenameWindow& RenameWindow() { return m_renameWindow; }

    // While the program itself changes the folder shown (a run, an undo), the lists do not
    // follow the changes on disk; the run refreshes them at its end. Holds nest; the last
    // Resume ends them. Either does nothing while the window is not loaded.
    void HoldWatching();
    void ResumeWatching();
    // A session ending (SIGTERM): as the close box, and during a run or an undo, a cancel
    // first, its change list and journal written, and then the close without its report box.
    void Terminate();

    // After the window has been unloaded and help quit: the program ends here.
    std::function<void()> OnUnloaded;
    // In place of the message box of a message of the main window's own: tests look at the
    // messages here.
    std::function<void(std::string_view text)> OnMessage;
    // In place of the box of an undo's report whose pending files hold back an earlier run;
    // true for "Undo Earlier Run". Without it, OnMessage gets the report and the answer is no.
    std::function<bool(std::string_view text)> OnAskUndoEarlier;

private:
    void Load();
    void Unload();
    void ApplyPattern();
    void DriveChanged();
    void FolderChanged();
    void FolderRefused(const std::string& path);
    void ToolbarClicked(int index);
    // A run or an undo: input that arrives while it lasts is dropped, not queued, so that a
    // double press or a key's repeat starts it once. On a share where no way of renaming is
    // enforced, the rename command asks the user first, once for each folder agreed to.
    void Rename();
    // The undo item: the report shown, and from it the run before reached when asked.
    void Undo();
    // Enables the undo item when the folder that the file list shows has a run to undo.
    void UpdateUndoItem();
    bool AskUndoEarlier(std::string_view text);
    // The undo's work on the worker thread, its report applied here; showReport off.
    rename::UndoReport UndoOnWorker(bool skipPending);
    // The menus, the toolbar and the controls shown disabled while the progress window is up,
    // and as they were again after.
    // Runs the job on a worker thread with the window's progress window, cancelled at once
    // when the window is ending; givenUp runs, the progress window still up, when the worker
    // had to be given up.
    WorkerRun::End OnWorker(std::string verb, std::shared_ptr<WorkerRun::Job> job,
                            const std::function<void()>& givenUp = {});
    void ShowCommandsDisabled(bool disabled);
    void ShowAbout();
    void Message(std::string_view text);

    std::unique_ptr<qtui::QtForm> m_form;
    // While the window is loaded.
    std::optional<MainWindowControls> m_controls;
    // The folder and file lists following the disk; goes with the window.
    QPointer<qtui::LiveFolderLists> m_live;
    AboutWindow& m_about;
    help::Help m_help;
    help::Link m_link;
    MainRenameWindow m_renameWindow;
    rename::RenameEngine m_engine;
    forms::MessageBoxes& m_messageBoxes;
    std::set<std::string> m_unsafeSharesAgreed;
    // While the lists are put back where they were, their Change events move nothing.
    bool m_restoring = false;
    // The gate of the run or undo under way, if any.
    qtui::InputGate* m_gate = nullptr;
    // The run or undo under way on the worker thread, if any.
    WorkerRun* m_worker = nullptr;
    std::vector<QPointer<QWidget>> m_disabled;
    // SIGTERM came: the window closes once the step under way has ended.
    bool m_ending = false;
};

}  // namespace nomvex::app
