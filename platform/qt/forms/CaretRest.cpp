#include "platform/qt/forms/CaretRest.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace nomvex::qtui {

CaretRest::CaretRest(QObject* application, int idleMilliseconds)
    : QObject(application), m_flashTime(QGuiApplication::styleHints()->cursorFlashTime()) {
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMilliseconds);
    connect(&m_idle, &QTimer::timeout, this, [this] { Rest(); });
    application->installEventFilter(this);
    m_idle.start();
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::InputMethod:
            Wake();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretRest::Rest() {
    m_resting = true;
    // A flash time of 0 shows the caret steadily; the text boxes follow the change at once.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void CaretRest::Wake() {
    if (m_resting) {
        m_resting = false;
        QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
    }
    m_idle.start();  // restarting an active timer costs no new system timer
}

}  // namespace nomvex::qtui
