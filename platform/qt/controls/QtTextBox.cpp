/*
 * Passes text between UTF-8 bytes and QLineEdit's own strings, and raises OnChange from Qt's
 * textChanged signal.
 */
#include "platform/qt/controls/QtTextBox.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/ControlColors.h"
#include "platform/qt/controls/Raise.h"

#include <climits>

namespace nomvex::qtui {

QtTextBox::QtTextBox(QWidget* parent) : WithColors(parent, Field()) {
    // Without this QLineEdit keeps its built-in limit of 32767 characters.
    SetMaxLength(0);
    connect(this, &QLineEdit::textChanged, this, [this] { Raise(OnChange); });
}

std::string QtTextBox::Text() const {
    return BytesFromText(text());
}

void QtTextBox::SetText(std::string_view text) {
    setText(TextFromBytes(text));
}

void QtTextBox::SetMaxLength(int length) {
    m_maxLength = length > 0 ? length : 0;
    // QLineEdit takes 0 literally and would accept no text.
    setMaxLength(m_maxLength > 0 ? m_maxLength : INT_MAX);
}

}  // namespace nomvex::qtui
