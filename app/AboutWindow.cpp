#include "app/AboutWindow.h"

#include "platform/forms/hosting/EventArgs.h"
#include "platform/qt/hosting/HostedControls.h"
#include "platform/qt/hosting/QtControlHost.h"

#include <cassert>

namespace nomvex::app {

AboutWindow::AboutWindow(std::unique_ptr<qtui::QtForm> form) : m_form(std::move(form)) {
    assert(m_form);
    m_form->OnLoad = [this] {
        qtui::FindHosted(*m_form, "Command2")->On("Click", [this](forms::EventArgs&) {
            m_form->Unload();
        });
    };
}

qtui::QtForm::LoadError AboutWindow::ShowModal(qtui::QtForm& owner) {
    // Each showing starts from the window's description.
    m_form->Unload();
    return m_form->ShowModal(&owner);
}

}  // namespace nomvex::app
