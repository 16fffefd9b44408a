#pragma once

#include "WindowRegistry.h"
#include "platform/forms/services/Desktop.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace nomvex::qtui {

// The pointer's place and the program's window under it. Where the platform tells the
// pointer's place on the screen (X11, and the offscreen platform of the tests), both come
// from QCursor and the window stacking. Where it does not (Wayland), there is no place, and
// the window under the pointer is the one the pointer last entered and has not left, by
// the enter and leave events our widgets receive: leaving our windows counts as elsewhere.
class QtDesktop final : public QObject, public forms::Desktop {
public:
    enum class Pointer {
        FromPlatform,  // a global place where the platform gives one
        EnterLeave,    // never a global place: enter and leave events only
    };

    explicit QtDesktop(WindowRegistry& registry, Pointer pointer = Pointer::FromPlatform);
    ~QtDesktop() override;

    std::optional<forms::ScreenPoint> CursorPos() const override;
    forms::WindowHandle WindowUnderPointer() const override;
    void ProcessPendingEvents() override;

    // Whether the running platform gives a global pointer place.
    static bool PlatformGivesPointerPlace();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowRegistry& m_registry;
    bool m_globalPlace;
    QPointer<QWidget> m_entered;  // the innermost widget entered and not left
};

}  // namespace nomvex::qtui
