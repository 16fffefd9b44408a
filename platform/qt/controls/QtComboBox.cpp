/*
 * Gives an editable combo box whose text and list change independently: adding, removing, clearing
 * and sorting save the text, block the combo's signals, alter the list and put the text back.
 * Typing raises OnChange through textEdited, SetText raises it by hand, and a pick from the list
 * raises OnClick.
 */
#include "platform/qt/controls/QtComboBox.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/ControlColors.h"
#include "platform/qt/controls/Raise.h"

#include <QLineEdit>

#include <algorithm>

namespace nomvex::qtui {

QtComboBox::QtComboBox(QWidget* parent) : WithColors(parent, Field()) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);  // the text is what the user typed, never a completion of it
    setMaxVisibleItems(8);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Raise(OnChange); });
    connect(this, &QComboBox::activated, this, [this] { Raise(OnClick); });
}

std::string QtComboBox::Text() const {
    return BytesFromText(currentText());
}

void QtComboBox::SetText(std::string_view text) {
    setEditText(TextFromBytes(text));
    // textEdited is emitted only for the user's edits, so a text set by the program is reported
    // here.
    Raise(OnChange);
}

void QtComboBox::AddItem(std::string_view item) {
    AddItem(item, count());
}

void QtComboBox::AddItem(std::string_view item, int index) {
    // Adding must leave the text alone, also when it is the first item of an empty list.
    const QString text = currentText();
    const QString shown = TextFromBytes(item);
    int at = index < 0 || index > count() ? count() : index;
    if (m_sorted) {
        at = 0;
        // Equal items are passed over, so a new one goes after them: "b" added to "A", "B", "c"
        // lands at 2.
        while (at < count() && QString::compare(itemText(at), shown, Qt::CaseInsensitive) <= 0) {
            ++at;
        }
    }
    const QSignalBlocker quiet(this);
    insertItem(at, shown);
    if (count() == 1) {
        // Qt may select the first item of an empty list by itself; no item was picked, so the
        // selection is cleared.
        setCurrentIndex(-1);
    }
    setEditText(text);
}

void QtComboBox::RemoveItem(int index) {
    const QString text = currentText();
    const QSignalBlocker quiet(this);
    removeItem(index);
    setEditText(text);
}

void QtComboBox::Clear() {
    const QString text = currentText();
    const QSignalBlocker quiet(this);
    clear();
    setEditText(text);
}

std::string QtComboBox::List(int index) const {
    return BytesFromText(itemText(index));
}

void QtComboBox::SetSorted(bool sorted) {
    m_sorted = sorted;
    if (sorted) {
        const QString text = currentText();
        QStringList items;
        for (int i = 0; i < count(); ++i) {
            items << itemText(i);
        }
        std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        const QSignalBlocker quiet(this);
        clear();
        addItems(items);
        // The old index means nothing in the new order, so ListIndex becomes -1 after sorting.
        setCurrentIndex(-1);
        setEditText(text);
    }
}

}  // namespace nomvex::qtui
