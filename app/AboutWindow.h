#pragma once

#include "platform/qt/forms/QtForm.h"

#include <memory>

namespace nomvex::qtui {
class ControlBinder;
class QtControlHost;
}  // namespace nomvex::qtui

namespace nomvex::app {

// The about window, frmAbout: shown modally over its owner, a fresh window at every showing,
// closed by its "Exit" button or its close box.
class AboutWindow {
public:
    // The controls its code uses.
    struct Controls {
        qtui::QtControlHost* exitButton = nullptr;  // an XpBs

        void Bind(qtui::ControlBinder& binder);
    };

    explicit AboutWindow(std::unique_ptr<qtui::QtForm> form);

    // Whether form's description has every control the window uses, of its kind.
    static forms::Result<void> Check(const qtui::QtForm& form);

    // Returns once the window is closed; the owner takes no input meanwhile.
    forms::Result<void> ShowModal(qtui::QtForm& owner);
    qtui::QtForm& Form() { return *m_form; }

private:
    std::unique_ptr<qtui::QtForm> m_form;
};

}  // namespace nomvex::app
