#pragma once

#include <QIcon>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <string_view>

namespace nomvex::qtui {

// A toolbar along the top edge of its window, as wide as the window, with buttons that show
// pictures and tooltips. ButtonClick gives the clicked button's index, counted from 1.
//
// The toolbar is one stop of its window's tab order, reached by Tab alone (a click on a
// button leaves the focus where it was). While it has the focus a dotted frame marks one of
// its buttons: the arrow keys move the mark over the enabled buttons, and Space or Enter
// clicks the marked one.
class QtToolbar final : public QToolBar {
    Q_OBJECT
public:
    explicit QtToolbar(QWidget* parent = nullptr);

    // Adds a button; an empty caption shows the picture alone.
    void AddButton(const QIcon& picture, std::string_view tooltip, std::string_view caption,
                   bool enabled);
    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    // Button index, counted from 1.
    QAction* Button(int index) const { return m_buttons.at(static_cast<std::size_t>(index - 1)); }
    QToolButton* ButtonWidget(int index) const;
    // The button the focus mark is on, from 1; 0 while the toolbar does not have the focus.
    int MarkedButton() const { return hasFocus() ? m_marked : 0; }

    std::function<void(int index)> OnButtonClick;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class FocusMark;

    // The next enabled button from the marked one, one step at a time in a direction; the
    // marked one itself when no other is enabled.
    int NextEnabled(int from, int step) const;
    void PlaceMark();

    std::vector<QAction*> m_buttons;
    FocusMark* m_mark;
    int m_marked = 0;
};

}  // namespace nomvex::qtui
