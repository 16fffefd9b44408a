/*
 * Ties each pointer of MainWindowControls to a control of the window's description, by the
 * control's name and the kind it must have. The whole list goes through one binder in a single
 * chain, so a new control needs both a field in the struct and an entry here.
 */
#include "app/MainWindowControls.h"

#include "platform/qt/controls/QtComboBox.h"
#include "platform/qt/controls/QtDriveList.h"
#include "platform/qt/controls/QtFileList.h"
#include "platform/qt/controls/QtFolderList.h"
#include "platform/qt/controls/QtLabel.h"
#include "platform/qt/controls/QtMenu.h"
#include "platform/qt/controls/QtTextBox.h"
#include "platform/qt/controls/QtToolbar.h"
#include "platform/qt/forms/ControlBinder.h"
#include "platform/qt/hosting/QtControlHost.h"

namespace nomvex::app {

void MainWindowControls::Bind(qtui::ControlBinder& binder) {
    // Names and kinds must match the description's own spelling. "XpBs" is a custom kind, which
    // Program::Create registers through AddControls before it reads a description.
    binder.Bind(toolbar, "Toolbar1", "toolbar")
        .Bind(baseName, "Text1", "textbox")
        .Bind(drives, "Drive1", "drivelist")
        .Bind(patterns, "Combo1", "combobox")
        .Bind(folders, "Dir1", "folderlist")
        .Bind(files, "File1", "filelist")
        .Bind(prompt, "Label1", "label")
        .Bind(openButton, "buttonopen", "XpBs")
        .Bind(exitItem, "mnuexit", "menu")
        .Bind(editMenu, "Mnuedit", "menu")
        .Bind(renameItem, "mnurename", "menu")
        .Bind(undoItem, "mnuundo", "menu")
        .Bind(searchItem, "mnusearch", "menu")
        .Bind(contentsItem, "mnucontents", "menu")
        .Bind(webItem, "mnuweb", "menu")
        .Bind(aboutItem, "mnuaboutnomvexpro", "menu");
}

}  // namespace nomvex::app
