#pragma once

namespace nomvex::qtui {
class ControlBinder;
class QtComboBox;
class QtControlHost;
class QtDriveList;
class QtFileList;
class QtFolderList;
class QtLabel;
class QtMenu;
class QtTextBox;
class QtToolbar;
}  // namespace nomvex::qtui

namespace nomvex::app {

// The controls of frmnomvex that its code uses, each once by its name and kind; set while
// the window is loaded.
struct MainWindowControls {
    qtui::QtToolbar* toolbar = nullptr;
    qtui::QtTextBox* baseName = nullptr;
    qtui::QtDriveList* drives = nullptr;
    qtui::QtComboBox* patterns = nullptr;
    qtui::QtFolderList* folders = nullptr;
    qtui::QtFileList* files = nullptr;
    qtui::QtLabel* prompt = nullptr;
    qtui::QtControlHost* openButton = nullptr;  // an XpBs
    qtui::QtMenu* exitItem = nullptr;
    qtui::QtMenu* editMenu = nullptr;
    qtui::QtMenu* renameItem = nullptr;
    qtui::QtMenu* undoItem = nullptr;
    qtui::QtMenu* searchItem = nullptr;
    qtui::QtMenu* contentsItem = nullptr;
    qtui::QtMenu* webItem = nullptr;
    qtui::QtMenu* aboutItem = nullptr;

    void Bind(qtui::ControlBinder& binder);
};

}  // namespace nomvex::app
