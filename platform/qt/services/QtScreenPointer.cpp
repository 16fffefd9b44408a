/*
 * Keeps at most one override cursor on Qt's stack.
 */
#include "platform/qt/services/QtScreenPointer.h"

#include "platform/qt/hosting/CursorShapes.h"

#include <QCursor>
#include <QGuiApplication>

namespace nomvex::qtui {

QtScreenPointer::~QtScreenPointer() {
    Set(kDefault);
}

void QtScreenPointer::Set(int shape) {
    const auto cursor = CursorShapeFromNumber(shape);
    // A number without a cursor counts as the default, and Get then reports kDefault.
    if (!cursor) {
        if (m_overriding) {
            QGuiApplication::restoreOverrideCursor();
            m_overriding = false;
        }
        m_shape = kDefault;
        return;
    }
    // Changing the top entry instead of pushing another means one restore is enough.
    if (m_overriding) {
        QGuiApplication::changeOverrideCursor(QCursor(*cursor));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(*cursor));
        m_overriding = true;
    }
    m_shape = shape;
}

}  // namespace nomvex::qtui
