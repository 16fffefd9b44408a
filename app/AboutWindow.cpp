/*
 * Wires a form it owns: the load handler finds the exit button and makes its Click unload the
 * form, while ShowModal checks the description first, so a failed check returns before anything is
 * unloaded or shown.
 */
#include "app/AboutWindow.h"

#include "platform/forms/hosting/EventArgs.h"
#include "platform/qt/forms/ControlBinder.h"
#include "platform/qt/hosting/QtControlHost.h"

#include <cassert>

namespace nomvex::app {

void AboutWindow::Controls::Bind(qtui::ControlBinder& binder) {
    binder.Bind(exitButton, "Command2", "XpBs");
}

AboutWindow::AboutWindow(std::unique_ptr<qtui::QtForm> form) : m_form(std::move(form)) {
    assert(m_form);
    // The handler keeps this, so the AboutWindow must stay at its address once built.
    m_form->OnLoad = [this] {
        Controls controls;
        if (!qtui::ControlBinder::Bind(*m_form, controls)) {
            assert(false && "ShowModal checks the description first");
            return;
        }
        controls.exitButton->On("Click", [this](forms::EventArgs&) { m_form->Unload(); });
    };
}

forms::Result<void> AboutWindow::Check(const qtui::QtForm& form) {
    return qtui::ControlBinder::Check<Controls>(form);
}

forms::Result<void> AboutWindow::ShowModal(qtui::QtForm& owner) {
    if (auto checked = Check(*m_form); !checked) {
        return checked;
    }
    // Each showing starts from the window's description.
    m_form->Unload();
    return m_form->ShowModal(&owner);
}

}  // namespace nomvex::app
