/*
 * Draws a captioned box coloured by focus and calls OnClick on a left-button release inside it or
 * a release of the space key, while the constructor keeps the form's handle and widget as they
 * stand during making.
 */
#include "DemoBox.h"

#include "platform/qt/forms/QtForm.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace nomvex::demo {

DemoBox::DemoBox(std::string caption, qtui::QtForm& form, QWidget* parent)
    : QWidget(parent), m_caption(std::move(caption)), m_form(form) {
    setFocusPolicy(Qt::StrongFocus);
    formHandleAtMaking = form.Handle();
    formWidgetAtMaking = form.Widget();
}

QWidget* DemoBox::Make(const forms::ControlDescription& control, qtui::QtForm& form,
                       QWidget* parent) {
    return new DemoBox(forms::Settings(control.Properties()).Text("caption"), form, parent);
}

void DemoBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), hasFocus() ? QColor(255, 255, 200) : QColor(230, 230, 230));
    // The outline reaches one pixel past the size given, so a box 100 pixels wide passes 99 to
    // keep its right edge visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect(), Qt::AlignCenter, QString::fromStdString(m_caption));
}

void DemoBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        OnClick) {
        // The copy keeps the callable alive if the handler replaces OnClick or deletes the box
        // while it runs.
        auto handler = OnClick;
        handler();
    }
}

void DemoBox::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && OnClick) {
        auto handler = OnClick;
        handler();
    }
}

}  // namespace nomvex::demo
