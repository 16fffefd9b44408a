#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::qtui {

// A menu or a menu item. Its caption marks the access key with '&' ("&File"); a caption of
// "-" alone makes it a separator line. Click follows the choice of an item, by mouse, by its
// access key or by its shortcut, and the opening of a menu that holds items.
class QtMenu final : public QObject {
    Q_OBJECT
public:
    // An item shown by an action; a menu that holds items also has the drop-down it opens.
    QtMenu(QAction* action, QMenu* items, QObject* parent = nullptr);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string_view caption);
    bool Enabled() const { return m_action->isEnabled(); }
    void SetEnabled(bool enabled) { m_action->setEnabled(enabled); }
    bool Visible() const { return m_action->isVisible(); }
    void SetVisible(bool visible) { m_action->setVisible(visible); }
    bool Checked() const { return m_action->isChecked(); }
    void SetChecked(bool checked);
    QKeySequence Shortcut() const { return m_action->shortcut(); }
    // The window's before any control's: a text box does not keep it for its own editing
    // (on X11 Ctrl+E would move to the end of the line), as on Windows.
    void SetShortcut(const QKeySequence& keys);
    // Except in this control, or a part of it, while it has the focus: there the keys stay the
    // control's own, for an editing key that a text box keeps (Ctrl+Z undoing its typing).
    void LeaveShortcutTo(QWidget* control);
    bool LeavesShortcutTo(const QWidget* focused) const;
    bool IsSeparator() const { return m_action->isSeparator(); }

    QAction* Action() const { return m_action; }
    // The drop-down of a menu that holds items, else null.
    QMenu* Items() const { return m_items; }

    std::function<void()> OnClick;

    // The keys of a shortcut as descriptions write them ("Ctrl+R", "F12", "Shift+Del"); none
    // when the text is not one key with its modifiers.
    static std::optional<QKeySequence> ParseShortcut(std::string_view text);

private:
    QPointer<QAction> m_action;
    QPointer<QMenu> m_items;
    std::string m_caption;
    std::vector<QPointer<QWidget>> m_leftTo;
};

}  // namespace nomvex::qtui
