#pragma once

#include <string>
#include <string_view>

namespace nomvex::forms {

// Modal message boxes: Show returns when the user has closed the box.
class MessageBoxes {
public:
    // The buttons and icons the program's messages use, with Windows' values so that
    // callers can pass those.
    enum Buttons { kOk = 0x00, kOkCancel = 0x01, kYesNo = 0x04 };
    enum Icon {
        kNoIcon = 0x00,
        kStop = 0x10,
        kQuestion = 0x20,
        kExclamation = 0x30,
        kInformation = 0x40
    };
    enum Answer { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

    virtual ~MessageBoxes() = default;
    virtual Answer Show(std::string_view text, Buttons buttons, Icon icon,
                        std::string_view title) = 0;
};

}  // namespace nomvex::forms
