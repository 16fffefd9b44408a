#pragma once

#include "platform/forms/services/Desktop.h"
#include "platform/qt/forms/WindowRegistry.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace nomvex::qtui {

// The pointer's place and the program's window under it.
//
// Which of our windows the pointer is in follows the enter and leave events our widgets get,
// which the window system sends also when another window comes over the pointer; while a
// mouse button is held the pressed widget gets every move, and a move outside it counts as
// elsewhere. This costs nothing per question, which matters to the buttons' leave watch
// asking a hundred times a second. Asking the window system's stacking instead (Stacking)
// gives the same answers at the cost of round trips to the display server.
//
// The pointer's place on the screen comes from QCursor where the platform gives one (X11,
// and the offscreen platform of the tests). Where it does not (Wayland, or EnterLeave) there
// is no place, and leaving our windows counts as elsewhere.
class QtDesktop final : public QObject, public forms::Desktop {
public:
    enum class Pointer {
        FromPlatform,  // a global place where the platform gives one; the window by events
        EnterLeave,    // never a global place; the window by events
        Stacking,      // a global place, and the window from the stacking at that place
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
    bool m_stacking;
    QPointer<QWidget> m_entered;  // the innermost widget entered and not left
};

}  // namespace nomvex::qtui
