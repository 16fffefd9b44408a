/*
 * Shows a caption as the group box title and keeps its original bytes for reading back.
 */
#include "QtFrame.h"

#include "BytesText.h"
#include "ControlColors.h"

namespace nomvex::qtui {

QtFrame::QtFrame(QWidget* parent) : WithColors(parent, Face()) {
    setAutoFillBackground(true);
}

void QtFrame::SetCaption(std::string_view caption) {
    m_caption = caption;
    setTitle(TextFromBytes(caption));
}

}  // namespace nomvex::qtui
