#include "platform/qt/services/QtDesktop.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>

namespace nomvex::qtui {

QtDesktop::QtDesktop(WindowRegistry& registry, Pointer pointer)
    : m_registry(registry),
      m_globalPlace(pointer != Pointer::EnterLeave && PlatformGivesPointerPlace()),
      m_stacking(pointer == Pointer::Stacking && m_globalPlace) {
    if (!m_stacking && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

QtDesktop::~QtDesktop() {
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool QtDesktop::PlatformGivesPointerPlace() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::optional<forms::ScreenPoint> QtDesktop::CursorPos() const {
    if (!m_globalPlace) {
        return std::nullopt;
    }
    const QPoint p = QCursor::pos();
    return forms::ScreenPoint{p.x(), p.y()};
}

forms::WindowHandle QtDesktop::WindowUnderPointer() const {
    if (m_stacking) {
        return m_registry.HandleAt(QCursor::pos());
    }
    return m_registry.HandleOfNearest(m_entered.data());
}

void QtDesktop::ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

bool QtDesktop::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseMove) {
        // With a button held, the pressed widget hears of every move and no widget of
        // leaving or entering until the release.
        const auto* move = static_cast<QMouseEvent*>(event);
        if (move->buttons() != Qt::NoButton) {
            const QPoint at = move->position().toPoint();
            const bool inside = widget->rect().contains(at) &&
                                (widget->mask().isEmpty() || widget->mask().contains(at));
            // A move the pressed widget leaves unhandled goes on to its parents, which come
            // after it: a parent never takes the pointer from a child that has it inside.
            if (!(inside && m_entered && widget->isAncestorOf(m_entered))) {
                m_entered = inside ? widget : nullptr;
            }
        }
    } else if (event->type() == QEvent::Enter) {
        m_entered = widget;
    } else if (event->type() == QEvent::Leave) {
        // Leaving a widget for its parent, or the window altogether (Qt then tells every
        // widget up to the window, innermost first), leaves the pointer in the parent.
        if (m_entered && (m_entered == widget || widget->isAncestorOf(m_entered))) {
            m_entered = widget->isWindow() ? nullptr : widget->parentWidget();
        }
    }
    return false;
}

}  // namespace nomvex::qtui
