/*
 * Translates Qt's mouse and key events into Windows' numbers, without keeping any state. A key
 * press has two separate answers: KeyCode says which key it was, and KeyAscii which character it
 * makes, if any. Either can be 0 on its own, and the caller then leaves out that notice. Shift
 * state travels apart from both, through ShiftCode.
 */
#include "platform/qt/hosting/QtInputCodes.h"

#include "platform/forms/hosting/InputCodes.h"

namespace nomvex::qtui {

namespace in = forms::input;

int ButtonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return in::kLeftButton;
        case Qt::RightButton:
            return in::kRightButton;
        case Qt::MiddleButton:
            return in::kMiddleButton;
        default:
            // Side buttons and others have no code of their own.
            return 0;
    }
}

int ButtonsCode(Qt::MouseButtons buttons) {
    int code = 0;
    // Each held button adds its own bit, so left and right together give 3; other buttons add
    // nothing.
    for (const auto button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (buttons & button) {
            code |= ButtonCode(button);
        }
    }
    return code;
}

int ShiftCode(Qt::KeyboardModifiers modifiers) {
    // The bits are independent: Shift with Ctrl gives 3. The Meta and keypad modifiers are left
    // out.
    return (modifiers & Qt::ShiftModifier ? in::kShift : 0) |
           (modifiers & Qt::ControlModifier ? in::kCtrl : 0) |
           (modifiers & Qt::AltModifier ? in::kAlt : 0);
}

int KeyCode(const QKeyEvent& event) {
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
        key == Qt::Key_Space) {
        // Qt's codes for these are their ASCII codes, as in Windows: 65 for A, 48 for 0 and 32 for
        // the space.
        return key;  // the same numbers
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        // Both sets number the function keys in a row, so F5 is kF1 + 4.
        return in::kF1 + (key - Qt::Key_F1);
    }
    switch (key) {
        case Qt::Key_Backspace:
            return in::kBack;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as a key of its own; here it is Tab again, and the Shift shows in
        // ShiftCode.
        case Qt::Key_Backtab:
            return in::kTab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return in::kReturn;
        case Qt::Key_Shift:
            return in::kShiftKey;
        case Qt::Key_Control:
            return in::kControlKey;
        case Qt::Key_Alt:
            return in::kMenuKey;
        case Qt::Key_Escape:
            return in::kEscape;
        case Qt::Key_PageUp:
            return in::kPageUp;
        case Qt::Key_PageDown:
            return in::kPageDown;
        case Qt::Key_End:
            return in::kEnd;
        case Qt::Key_Home:
            return in::kHome;
        case Qt::Key_Left:
            return in::kLeft;
        case Qt::Key_Up:
            return in::kUp;
        case Qt::Key_Right:
            return in::kRight;
        case Qt::Key_Down:
            return in::kDown;
        case Qt::Key_Insert:
            return in::kInsert;
        case Qt::Key_Delete:
            return in::kDelete;
        // The US layout's punctuation keys.
        case Qt::Key_Semicolon:
        // Qt names a key by the character it makes, so the plain and the shifted character are
        // both listed to give one code for the one key.
        case Qt::Key_Colon:
            return 186;
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return 187;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return 188;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return 189;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return 190;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return 191;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return 192;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return 219;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return 220;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return 221;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return 222;
        default:
            return 0;
    }
}

int KeyAscii(const QKeyEvent& event) {
    // With Ctrl, a letter is its control character, 1 for A to 26 for Z, as Windows gives it
    // whatever text the platform puts with it.
    const auto modifiers = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Shift was masked out, so Ctrl+Shift+C also gives 3 (67 - 65 + 1). Ctrl with Alt does not
    // come in here: AltGr can arrive as that pair, and its character is taken from the text below.
    if (modifiers == Qt::ControlModifier) {
        const int key = event.key();
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            return key - Qt::Key_A + 1;
        }
        switch (key) {
            case Qt::Key_BracketLeft:
                return 27;
            case Qt::Key_Backslash:
                return 28;
            case Qt::Key_BracketRight:
                return 29;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Ctrl+Enter is a line feed, where Enter alone is a carriage return, 13.
                return 10;
            default:
                return 0;
        }
    }
    // Taken from the key, so these codes do not depend on the text the platform sends with it.
    switch (event.key()) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        default:
            break;
    }
    const QString text = event.text();
    // Drops keys without text, and characters beyond 16 bits, which take two units in a QString.
    if (text.size() != 1) {
        return 0;
    }
    const char16_t c = text.at(0).unicode();
    // An e with an acute accent (233) passes; the euro sign (8364) is out of range and gives 0, as
    // does 127, the Delete key's text on some platforms.
    return c >= 32 && c <= 255 && c != 127 ? c : 0;
}

}  // namespace nomvex::qtui
