#pragma once

#include <QIcon>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <string_view>

namespace nomvex::qtui {

// A toolbar along the top edge of its window, as wide as the window, with buttons that show
// pictures and tooltips. ButtonClick gives the clicked button's index, counted from 1. The
// buttons take no keyboard focus.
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

    std::function<void(int index)> OnButtonClick;

private:
    std::vector<QAction*> m_buttons;
};

}  // namespace nomvex::qtui
