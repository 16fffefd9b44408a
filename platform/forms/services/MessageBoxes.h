#pragma once

#include "platform/forms/services/WindowHandle.h"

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
    // kAnswerExtra: the box's extra button, which Windows' boxes do not have.
    enum Answer {
        kAnswerOk = 1,
        kAnswerCancel = 2,
        kAnswerYes = 6,
        kAnswerNo = 7,
        kAnswerExtra = 100
    };

    struct Box {
        std::string_view text;
        Buttons buttons = kOk;
        Icon icon = kNoIcon;
        std::string_view title;
        // The window the box belongs to and stays over; 0: the window that is active.
        WindowHandle owner = 0;
        // When not empty, the caption of a button after the others.
        std::string_view extraButton = {};
    };

    virtual ~MessageBoxes() = default;
    virtual Answer Show(const Box& box) = 0;
    Answer Show(std::string_view text, Buttons buttons, Icon icon, std::string_view title) {
        return Show(Box{text, buttons, icon, title});
    }
};

}  // namespace nomvex::forms
