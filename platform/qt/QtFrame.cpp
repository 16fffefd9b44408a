#include "QtFrame.h"

#include "BytesText.h"
#include "ControlColors.h"

namespace nomvex::qtui {

QtFrame::QtFrame(QWidget* parent) : QGroupBox(parent), m_back(kButtonFace), m_fore(kButtonText) {
    setAutoFillBackground(true);
    SetBackColor(m_back);
    SetForeColor(m_fore);
}

void QtFrame::SetCaption(std::string_view caption) {
    m_caption = caption;
    setTitle(TextFromBytes(caption));
}

void QtFrame::SetBackColor(std::uint32_t value) {
    m_back = value;
    SetPaletteColor(*this, QPalette::Window, value);
}

void QtFrame::SetForeColor(std::uint32_t value) {
    m_fore = value;
    SetPaletteColor(*this, QPalette::WindowText, value);
}

}  // namespace nomvex::qtui
