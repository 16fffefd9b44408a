#include "platform/qt/controls/QtMenu.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/Raise.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace nomvex::qtui {

namespace {

// Keeps the controls of a window from taking a key that is a shortcut of one of its menu
// items: Qt asks the focused control first (ShortcutOverride), and a text box says yes to its
// editing keys; the answer is left at no for a menu item's keys, but in a control that the
// item leaves them to.
class MenuShortcutsFirst final : public QObject {
public:
    static MenuShortcutsFirst& Instance() {
        static MenuShortcutsFirst* filter = [] {
            auto* made = new MenuShortcutsFirst(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(made);
            return made;
        }();
        return *filter;
    }

    void Add(QtMenu* menu) {
        m_menus.erase(std::remove_if(m_menus.begin(), m_menus.end(),
                                     [](const QPointer<QtMenu>& m) { return m.isNull(); }),
                      m_menus.end());
        m_menus.emplace_back(menu);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType()) {
            return false;
        }
        const auto* focused = static_cast<QWidget*>(watched);
        const QWidget* window = focused->window();
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        return std::any_of(m_menus.begin(), m_menus.end(), [&](const QPointer<QtMenu>& menu) {
            return menu && menu->parent() == window && menu->Enabled() &&
                   !menu->Shortcut().isEmpty() && menu->Shortcut() == pressed &&
                   !menu->LeavesShortcutTo(focused);
        });
    }

private:
    using QObject::QObject;
    std::vector<QPointer<QtMenu>> m_menus;
};

}  // namespace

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
    const bool separator = caption == "-";
    m_action->setSeparator(separator);
    // A style draws a separator's text beside its line.
    m_action->setText(separator ? QString() : TextFromBytes(caption));
}

void QtMenu::SetShortcut(const QKeySequence& keys) {
    m_action->setShortcut(keys);
    if (!keys.isEmpty() && QCoreApplication::instance()) {
        MenuShortcutsFirst::Instance().Add(this);
    }
}

void QtMenu::LeaveShortcutTo(QWidget* control) {
    if (control) {
        m_leftTo.emplace_back(control);
    }
}

bool QtMenu::LeavesShortcutTo(const QWidget* focused) const {
    return std::any_of(m_leftTo.begin(), m_leftTo.end(), [focused](const QPointer<QWidget>& w) {
        return w && (w == focused || w->isAncestorOf(focused));
    });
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
