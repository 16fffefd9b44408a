#include "platform/qt/controls/QtMenu.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/Raise.h"

namespace nomvex::qtui {

QtMenu::QtMenu(QAction* action, QMenu* items, QObject* parent)
    : QObject(parent), m_action(action), m_items(items) {
    if (m_items) {
        // A menu's own Click comes as it opens, before its items show, so a handler can set
        // them up.
        connect(m_items, &QMenu::aboutToShow, this, [this] { Raise(OnClick); });
    } else {
        connect(m_action, &QAction::triggered, this, [this] { Raise(OnClick); });
    }
}

void QtMenu::SetCaption(std::string_view caption) {
    m_caption = caption;
    m_action->setSeparator(caption == "-");
    m_action->setText(TextFromBytes(caption));
}

void QtMenu::SetChecked(bool checked) {
    m_action->setCheckable(checked || m_action->isCheckable());
    m_action->setChecked(checked);
}

std::optional<QKeySequence> QtMenu::ParseShortcut(std::string_view text) {
    const QKeySequence keys =
        QKeySequence::fromString(TextFromBytes(text), QKeySequence::PortableText);
    if (keys.count() != 1 || keys[0].key() == Qt::Key_unknown || keys[0].key() == 0) {
        return std::nullopt;
    }
    return keys;
}

}  // namespace nomvex::qtui
