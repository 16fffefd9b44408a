/*
 * Registers a factory with Qt that gives form windows their accessible role, dialog or window, and
 * then installs the hosted controls' support.
 */
#include "platform/qt/forms/WindowAccessibility.h"

#include "platform/qt/forms/FormWindow.h"
#include "platform/qt/hosting/ControlAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace nomvex::qtui {

namespace {

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // Must match the meta-object's class name, namespace included. Null leaves an object to Qt's
    // other factories.
    if (className == QLatin1String("nomvex::qtui::FormWindow")) {
        if (auto* window = qobject_cast<FormWindow*>(object)) {
            return new QAccessibleWidget(
                window, window->IsDialog() ? QAccessible::Dialog : QAccessible::Window);
        }
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(Factory);
        installed = true;
    }
    InstallControlAccessibility();
}

}  // namespace nomvex::qtui
