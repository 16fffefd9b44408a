/*
 * Filters the events of the whole application to swallow input and catch window closes. Drop puts
 * the filter in for one pass over the waiting events, while Hold leaves it in until Unhold. Caught
 * closes are remembered and carried out by the destructor, after the filter is out, or they would
 * be caught again. One window can be exempted, and while it is, closes of the others are refused
 * and not remembered.
 */
#include "platform/qt/forms/InputGate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace nomvex::qtui {

namespace {

// Releases are listed along with presses, so neither half arrives alone. Mouse moves, paints and
// timers take the default and go on.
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
    // Also clears the exempted window, so the last pass below puts closes off and does not refuse
    // them.
    Unhold();
    Drop();
    // Closed the ordinary way now, as if the close had come after the step.
    for (const QPointer<QObject>& window : m_closes) {
        // Null if the window was destroyed meanwhile. The close is called by name because the
        // entry may be a QWindow or a QWidget, which both have that slot.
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
    // The filter is already in; removing it after this pass would end the hold.
    if (m_held) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    application->installEventFilter(this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    application->removeEventFilter(this);
}

void InputGate::Hold() {
    QCoreApplication* application = QCoreApplication::instance();
    // Holds do not nest: a second one does nothing, and a single Unhold ends it.
    if (application == nullptr || m_held) {
        return;
    }
    application->installEventFilter(this);
    m_held = true;
}

void InputGate::Unhold() {
    m_through = nullptr;
    if (!m_held) {
        return;
    }
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
    m_held = false;
}

void InputGate::LetThrough(QWidget* window) {
    m_through = window;
}

bool InputGate::Through(QObject* watched) const {
    if (!m_through) {
        return false;
    }
    // Input arrives first at the window's QWindow, then at the widget it is meant for.
    if (watched->isWindowType()) {
        return watched == m_through->windowHandle();
    }
    if (watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // isAncestorOf stays within one window, so a separate window opened from the exempted one
        // is not let through.
        return widget == m_through || m_through->isAncestorOf(widget);
    }
    return false;
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    if (IsInput(event->type())) {
        if (Through(watched)) {
            return false;
        }
        // Accepted as well as filtered, since Qt may otherwise offer an unaccepted key to the
        // parent widget.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::Close) {
        if (Through(watched)) {
            return false;
        }
        // A window's close arrives first at its QWindow, or straight at a top-level widget.
        const bool window = watched->isWindowType() ||
                            (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow());
        if (window && m_through) {
            event->ignore();  // the step's window is up: it is modal to them all
            return true;
        }
        if (window) {
            // Repeated closes of one window are kept as one.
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
