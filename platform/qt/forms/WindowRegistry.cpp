/*
 * Keeps two hashes, handle to widget and widget to handle, which must change together. Register
 * fills both, and Unregister or the widget's destroyed signal empties both.
 */
#include "platform/qt/forms/WindowRegistry.h"

#include <QApplication>

namespace nomvex::qtui {

forms::WindowHandle WindowRegistry::Register(QWidget* widget) {
    Q_ASSERT(widget);
    if (const auto found = m_handles.constFind(widget); found != m_handles.constEnd()) {
        return *found;
    }
    // The counter only goes up, also when a widget registers again after Unregister: 0x1000, then
    // 0x1001.
    const forms::WindowHandle handle = m_next++;
    m_widgets.insert(handle, widget);
    m_handles.insert(widget, handle);
    // Only the address is used here: the widget is half destroyed when this runs.
    QObject::connect(widget, &QObject::destroyed, &m_context, [this, widget, handle] {
        // After Unregister these removals find nothing and do nothing, so the connection may stay.
        m_handles.remove(widget);
        m_widgets.remove(handle);
    });
    return handle;
}

void WindowRegistry::Unregister(QWidget* widget) {
    const auto found = m_handles.constFind(widget);
    if (found == m_handles.constEnd()) {
        return;
    }
    // The handle is read through found, so this comes before the erase that invalidates it.
    m_widgets.remove(*found);
    m_handles.erase(found);
}

QWidget* WindowRegistry::WidgetOf(forms::WindowHandle handle) const {
    const auto found = m_widgets.constFind(handle);
    return found == m_widgets.constEnd() ? nullptr : found->data();
}

forms::WindowHandle WindowRegistry::HandleOf(const QWidget* widget) const {
    return m_handles.value(widget, 0);
}

forms::WindowHandle WindowRegistry::HandleOfNearest(const QWidget* widget) const {
    // A null widget skips the loop and gives 0, which HandleAt relies on where no widget is found.
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (const forms::WindowHandle handle = HandleOf(widget)) {
            return handle;
        }
    }
    return 0;
}

forms::WindowHandle WindowRegistry::HandleAt(QPoint global) const {
    return HandleOfNearest(QApplication::widgetAt(global));
}

}  // namespace nomvex::qtui
