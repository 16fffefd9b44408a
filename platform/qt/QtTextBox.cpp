/*
 * Wraps a one-line edit so that its text passes as UTF-8 bytes and its colours go to the palette
 * roles for field and text, while every text change reaches OnChange through Raise.
 */
#include "QtTextBox.h"

#include "BytesText.h"
#include "ControlColors.h"
#include "Raise.h"

#include <climits>

namespace nomvex::qtui {

QtTextBox::QtTextBox(QWidget* parent)
    : QLineEdit(parent), m_back(kWindowColor), m_fore(kWindowText) {
    SetMaxLength(0);
    SetBackColor(m_back);
    SetForeColor(m_fore);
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
    // QLineEdit has no unlimited setting and starts at 32767 characters, so 0 becomes INT_MAX
    // here.
    setMaxLength(m_maxLength > 0 ? m_maxLength : INT_MAX);
}

void QtTextBox::SetBackColor(std::uint32_t value) {
    m_back = value;
    SetPaletteColor(*this, QPalette::Base, value);
}

void QtTextBox::SetForeColor(std::uint32_t value) {
    m_fore = value;
    SetPaletteColor(*this, QPalette::Text, value);
}

}  // namespace nomvex::qtui
