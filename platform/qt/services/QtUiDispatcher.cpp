#include "platform/qt/services/QtUiDispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace nomvex::qtui {

void QtUiDispatcher::Post(std::function<void()> task) {
    // instance() is only a pointer read; invokeMethod with a queued connection is safe to call
    // from any thread.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
    }
}

}  // namespace nomvex::qtui
