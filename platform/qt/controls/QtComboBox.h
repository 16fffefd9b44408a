#pragma once

#include <QComboBox>
#include "platform/qt/controls/ControlColors.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nomvex::qtui {

// An editable text with a drop-down list of choices. Change follows every edit of the
// text, each keystroke and each text set by the program; Click follows each pick from the
// list (by mouse or by the arrow keys), which puts the item in the text. The list is in the
// order the items are added unless it is sorted; typing never completes or adds items.
class QtComboBox final : public WithColors<QComboBox> {
    Q_OBJECT
public:
    explicit QtComboBox(QWidget* parent = nullptr);

    std::string Text() const;
    void SetText(std::string_view text);

    void AddItem(std::string_view item);
    // At a place in the list, counted from 0; past the end is the end.
    void AddItem(std::string_view item, int index);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    std::string List(int index) const;
    // The item picked last, -1 when the text is not an item that was picked.
    int ListIndex() const { return currentIndex(); }
    bool Sorted() const { return m_sorted; }
    // A sorted list keeps its items in order of their text, case ignored.
    void SetSorted(bool sorted);

    std::function<void()> OnChange;
    std::function<void()> OnClick;

private:
    bool m_sorted = false;
};

}  // namespace nomvex::qtui
