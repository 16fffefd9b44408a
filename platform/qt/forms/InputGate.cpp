#include "platform/qt/forms/InputGate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace nomvex::qtui {

namespace {

bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
    }
}

}  // namespace

InputGate::InputGate() = default;

InputGate::~InputGate() {
    Drop();
    // Closed the ordinary way now, as if the close had come after the step.
    for (const QPointer<QObject>& window : m_closes) {
        if (window) {
            QMetaObject::invokeMethod(window, "close");
        }
    }
}

void InputGate::Drop() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return;
    }
    application->installEventFilter(this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    application->removeEventFilter(this);
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    if (IsInput(event->type())) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::Close) {
        // A window's close arrives first at its QWindow, or straight at a top-level widget.
        const bool window = watched->isWindowType() ||
                            (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow());
        if (window) {
            if (std::find(m_closes.begin(), m_closes.end(), watched) == m_closes.end()) {
                m_closes.emplace_back(watched);
            }
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace nomvex::qtui
