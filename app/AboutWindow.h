#pragma once

#include "platform/qt/forms/QtForm.h"

#include <memory>

namespace nomvex::app {

// The about window, frmAbout: shown modally over its owner, a fresh window at every showing,
// closed by its "Exit" button or its close box.
class AboutWindow {
public:
    explicit AboutWindow(std::unique_ptr<qtui::QtForm> form);

    // Returns once the window is closed; the owner takes no input meanwhile.
    qtui::QtForm::LoadError ShowModal(qtui::QtForm& owner);
    qtui::QtForm& Form() { return *m_form; }

private:
    std::unique_ptr<qtui::QtForm> m_form;
};

}  // namespace nomvex::app
