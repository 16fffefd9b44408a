#pragma once

#include "platform/forms/services/MessageBoxes.h"
#include "platform/forms/services/ScreenPointer.h"
#include "platform/forms/services/Shell.h"

#include <string_view>

namespace nomvex::help {

// Opens a web address or a document with the program the desktop associates with it,
// showing the wait pointer meanwhile. Only a call that could not be made at all is told to
// the user; the desktop's own failures (nothing associated with it, the file not found) end
// silently, and the pointer is the default afterwards in every case.
class Link {
public:
    static constexpr std::string_view kTitle = "ExecuteLink";

    Link(forms::Shell& shell, forms::ScreenPointer& pointer, forms::MessageBoxes& boxes)
        : m_shell(shell), m_pointer(pointer), m_boxes(boxes) {}

    void OpenLink(std::string_view target);

private:
    forms::Shell& m_shell;
    forms::ScreenPointer& m_pointer;
    forms::MessageBoxes& m_boxes;
};

}  // namespace nomvex::help
