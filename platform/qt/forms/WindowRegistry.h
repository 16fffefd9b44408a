#pragma once

#include "platform/forms/services/WindowHandle.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace nomvex::qtui {

// The window handles of the program's windows and controls. Each registered widget has a
// non-zero handle of its own for as long as it lives; handles are never given twice, so a
// handle kept after its widget is gone finds nothing rather than another widget.
class WindowRegistry {
public:
    WindowRegistry() = default;
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    // The widget's handle, given now if it has none yet. The widget leaves the registry when
    // it is destroyed.
    forms::WindowHandle Register(QWidget* widget);
    // Takes a widget out before it is destroyed (a window being unloaded).
    void Unregister(QWidget* widget);

    // The widget, or null when the handle is 0, unknown or its widget is gone.
    QWidget* WidgetOf(forms::WindowHandle handle) const;
    // The widget's own handle, 0 when it has none.
    forms::WindowHandle HandleOf(const QWidget* widget) const;
    // The handle of the widget or of its nearest ancestor that has one: a control's inner
    // parts (a combo box's text field) count as the control.
    forms::WindowHandle HandleOfNearest(const QWidget* widget) const;
    // Which of our windows is under a point of the screen: the topmost of our widgets there,
    // as the window system stacks them, so one control lying over another counts as itself.
    // 0 when the point is over another program's window or over none.
    forms::WindowHandle HandleAt(QPoint global) const;

private:
    QObject m_context;  // ends the widgets' destroyed connections with the registry
    QHash<forms::WindowHandle, QPointer<QWidget>> m_widgets;
    QHash<const QWidget*, forms::WindowHandle> m_handles;
    forms::WindowHandle m_next = 0x1000;  // far from 0, so a stray small number is no window
};

}  // namespace nomvex::qtui
