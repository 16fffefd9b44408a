#include "platform/qt/controls/QtToolbar.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/Raise.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>

namespace nomvex::qtui {

// The dotted frame over the marked button. A widget of its own, lying over the buttons,
// since a button paints over anything its toolbar draws beneath it.
class QtToolbar::FocusMark final : public QWidget {
public:
    explicit FocusMark(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(2, 2, -2, -2);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
};

QtToolbar::QtToolbar(QWidget* parent) : QToolBar(parent), m_mark(new FocusMark(this)) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFocusPolicy(Qt::TabFocus);
    // Buttons side by side from the left edge, as a Windows toolbar lays them out, so that
    // they keep to the band that their window leaves them.
    setContentsMargins(0, 0, 0, 0);
    layout()->setContentsMargins(0, 0, 0, 0);
    layout()->setSpacing(0);
}

void QtToolbar::AddButton(const QIcon& picture, std::string_view tooltip, std::string_view caption,
                          bool enabled) {
    auto* action = addAction(picture, TextFromBytes(caption));
    action->setToolTip(TextFromBytes(tooltip));
    // A button that shows only a picture is known to a screen reader by its tool tip.
    if (QToolButton* button = qobject_cast<QToolButton*>(widgetForAction(action));
        button && caption.empty()) {
        button->setAccessibleName(action->toolTip());
    }
    action->setEnabled(enabled);
    if (!caption.empty()) {
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    const int index = static_cast<int>(m_buttons.size()) + 1;
    m_buttons.push_back(action);
    connect(action, &QAction::triggered, this, [this, index] { Raise(OnButtonClick, index); });
    connect(action, &QAction::changed, this, [this] {
        // A marked button that is disabled hands the mark on.
        if (hasFocus() && m_marked > 0 && !Button(m_marked)->isEnabled()) {
            m_marked = NextEnabled(m_marked, 1);
            PlaceMark();
        }
    });
}

QToolButton* QtToolbar::ButtonWidget(int index) const {
    return qobject_cast<QToolButton*>(widgetForAction(Button(index)));
}

int QtToolbar::NextEnabled(int from, int step) const {
    const int count = ButtonCount();
    if (count == 0) {
        return 0;
    }
    int index = from;
    for (int i = 0; i < count; ++i) {
        index = ((index - 1 + step) % count + count) % count + 1;
        if (Button(index)->isEnabled() && Button(index)->isVisible()) {
            return index;
        }
    }
    return from;
}

void QtToolbar::PlaceMark() {
    QToolButton* button = hasFocus() && m_marked > 0 ? ButtonWidget(m_marked) : nullptr;
    if (!button || !button->isEnabled()) {
        m_mark->hide();
        return;
    }
    m_mark->setGeometry(button->geometry());
    m_mark->raise();
    m_mark->show();
    m_mark->update();
}

void QtToolbar::focusInEvent(QFocusEvent* event) {
    if (m_marked == 0 || !Button(m_marked)->isEnabled()) {
        m_marked = NextEnabled(event->reason() == Qt::BacktabFocusReason ? 1 : ButtonCount(),
                               event->reason() == Qt::BacktabFocusReason ? -1 : 1);
    }
    QToolBar::focusInEvent(event);
    PlaceMark();
}

void QtToolbar::focusOutEvent(QFocusEvent* event) {
    QToolBar::focusOutEvent(event);
    PlaceMark();
}

void QtToolbar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            m_marked = NextEnabled(m_marked, -1);
            PlaceMark();
            return;
        case Qt::Key_Right:
        case Qt::Key_Down:
            m_marked = NextEnabled(m_marked, 1);
            PlaceMark();
            return;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_marked > 0 && Button(m_marked)->isEnabled()) {
                Button(m_marked)->trigger();
            }
            return;
        default:
            QToolBar::keyPressEvent(event);
    }
}

void QtToolbar::resizeEvent(QResizeEvent* event) {
    QToolBar::resizeEvent(event);
    PlaceMark();
}

}  // namespace nomvex::qtui
