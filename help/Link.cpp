/*
 * Hands the target to the shell under a wait pointer and shows the error number when the result
 * code is 0.
 */
#include "Link.h"

#include <string>

namespace nomvex::help {

void Link::OpenLink(std::string_view target) {
    const std::string copy(target);
    m_pointer.Set(forms::ScreenPointer::kWait);
    const forms::Shell::Result result = m_shell.Open(0, copy);
    if (result.code == 0) {
        // Reset before the box, so the wait pointer is not up with it.
        m_pointer.Set(forms::ScreenPointer::kDefault);
        m_boxes.Show(
            "error Opening Link to " + copy + "\r\n\r\n" + std::to_string(result.lastError),
            forms::MessageBoxes::kOk, forms::MessageBoxes::kNoIcon, kTitle);
    }
    m_pointer.Set(forms::ScreenPointer::kDefault);
}

}  // namespace nomvex::help
