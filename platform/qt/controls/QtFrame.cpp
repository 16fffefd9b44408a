#include "platform/qt/controls/QtFrame.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/ControlColors.h"

namespace nomvex::qtui {

QtFrame::QtFrame(QWidget* parent) : WithColors(parent, Face()) {
    setAutoFillBackground(true);
}

void QtFrame::SetCaption(std::string_view caption) {
    m_caption = caption;
    setTitle(TextFromBytes(caption));
}

}  // namespace nomvex::qtui
