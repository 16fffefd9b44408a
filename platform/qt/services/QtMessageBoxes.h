#pragma once

#include "platform/forms/services/MessageBoxes.h"

namespace nomvex::qtui {

// Message boxes as QMessageBox, modal to the whole program, over the active window. The
// text and title are shown exactly as given, as plain text; a CR LF pair is a line break.
class QtMessageBoxes final : public forms::MessageBoxes {
public:
    Answer Show(std::string_view text, Buttons buttons, Icon icon, std::string_view title) override;
};

}  // namespace nomvex::qtui
