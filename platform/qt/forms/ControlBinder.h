#pragma once

#include "platform/forms/description/DescriptionError.h"
#include "platform/qt/forms/QtForm.h"

#include <QObject>

#include <cassert>
#include <optional>
#include <string_view>

namespace nomvex::qtui {

// Ties the controls a window's code uses to its description, each by its name and the kind
// the description must give it. Over a form that is not loaded it only checks the description;
// over a loaded one it also sets each pointer to its control. The first control that is
// missing, or of another kind, is the error, naming the window, the control and the kind:
//
//   struct Controls {
//       QtTimer* timer = nullptr;
//       void Bind(ControlBinder& binder) { binder.Bind(timer, "Timer1", "timer"); }
//   };
//   Controls controls;
//   if (auto bound = ControlBinder::Bind(form, controls); !bound) ...
class ControlBinder {
public:
    explicit ControlBinder(const QtForm& form) : m_form(form) {}

    // Runs controls.Bind(binder) over form.
    template <typename Controls>
    static forms::Result<void> Bind(const QtForm& form, Controls& controls) {
        ControlBinder binder(form);
        controls.Bind(binder);
        return binder.Result();
    }
    // Whether form's description has every control that Controls binds, of its kind.
    template <typename Controls>
    static forms::Result<void> Check(const QtForm& form) {
        Controls unused;
        return Bind(form, unused);
    }

    // T is the type the form makes for kind; a description that gives the kind makes a T.
    template <typename T>
    ControlBinder& Bind(T*& control, std::string_view name, std::string_view kind) {
        control = nullptr;
        if (!Check(name, kind) || !m_form.IsLoaded()) {
            return *this;
        }
        control = dynamic_cast<T*>(m_form.FindObject(name));
        assert(control && "the form makes another type for this kind");
        if (!control) {
            Fail(name, kind, "was made as another type");
        }
        return *this;
    }

    // Every control bound, or why not.
    forms::Result<void> Result() const;

private:
    bool Check(std::string_view name, std::string_view kind);
    void Fail(std::string_view name, std::string_view kind, std::string_view why, int line = 0);

    const QtForm& m_form;
    std::optional<forms::DescriptionError> m_error;
};

}  // namespace nomvex::qtui
