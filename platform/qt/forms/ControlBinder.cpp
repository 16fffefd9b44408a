/*
 * Checks each name and kind that a window's code asks for against the form's description, and
 * keeps the first failure in m_error. Once that is set, Check refuses every later bind, so those
 * pointers end up null, and Result returns the error.
 */
#include "platform/qt/forms/ControlBinder.h"

#include <string>

namespace nomvex::qtui {

bool ControlBinder::Check(std::string_view name, std::string_view kind) {
    if (m_error) {
        return false;  // the first error is the one told
    }
    const forms::ControlDescription* control = m_form.Description().Find(name);
    if (!control) {
        Fail(name, kind, "is not in the description");
        return false;
    }
    if (control->kind != kind) {
        Fail(name, kind, "is described as " + control->kind, control->line);
        return false;
    }
    return true;
}

void ControlBinder::Fail(std::string_view name, std::string_view kind, std::string_view why,
                         int line) {
    const forms::WindowDescription& description = m_form.Description();
    m_error = forms::DescriptionError{description.file, line,
                                      "the window " + description.name + " needs a control " +
                                          std::string(name) + " of the kind " + std::string(kind) +
                                          ", and it " + std::string(why)};
}

forms::Result<void> ControlBinder::Result() const {
    if (m_error) {
        return *m_error;
    }
    return {};
}

}  // namespace nomvex::qtui
