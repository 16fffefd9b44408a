#include "app/AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cassert>

namespace nomvex::app {

AfterFirstPaint::AfterFirstPaint(QWidget* widget, std::function<void()> then)
    : QObject(widget), m_then(std::move(then)) {
    assert(widget);
    widget->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // Once: the widget's later paints are not looked at.
        watched->removeEventFilter(this);
        // The window's paint ends in the backing store's flush to the display, after every
        // child has painted; a zero timer comes after all of it.
        QTimer::singleShot(0, this, [this] {
            auto then = std::move(m_then);
            deleteLater();
            then();
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace nomvex::app
