#include "platform/qt/controls/QtToolbar.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/Raise.h"

namespace nomvex::qtui {

QtToolbar::QtToolbar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void QtToolbar::AddButton(const QIcon& picture, std::string_view tooltip, std::string_view caption,
                          bool enabled) {
    auto* action = addAction(picture, TextFromBytes(caption));
    action->setToolTip(TextFromBytes(tooltip));
    action->setEnabled(enabled);
    if (!caption.empty()) {
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    const int index = static_cast<int>(m_buttons.size()) + 1;
    m_buttons.push_back(action);
    connect(action, &QAction::triggered, this, [this, index] { Raise(OnButtonClick, index); });
}

QToolButton* QtToolbar::ButtonWidget(int index) const {
    return qobject_cast<QToolButton*>(widgetForAction(Button(index)));
}

}  // namespace nomvex::qtui
