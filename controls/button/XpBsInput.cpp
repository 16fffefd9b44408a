// XpBs: mouse, keyboard, focus, hover, links and sounds.

#include "XpBs.h"

#include "platform/forms/hosting/InputCodes.h"

namespace nomvex::controls {

namespace {

// Event arguments go out as 16-bit values; a larger int keeps only its low 16 bits, so 65537
// becomes 1.
std::int16_t Int16(int value) {
    return static_cast<std::int16_t>(value);
}

}  // namespace

// The right and bottom bounds are exclusive: at a width of 100, x = 99 is inside and x = 100 is
// not.
bool XpBs::Inside(float x, float y) const {
    return x >= 0 && x < m_surface.ScaleWidth() && y >= 0 && y < m_surface.ScaleHeight();
}

void XpBs::Raise(std::string_view event, std::initializer_list<forms::EventArgs::Arg> args) {
    forms::EventArgs copy(args);  // handlers may change them; they are not read back
    m_surface.RaiseEvent(event, copy);
}

// The arguments are stored for every button, since DblClick replays them and OverTimerTick passes
// the shift on. The right button never shows the face pressed.
void XpBs::MouseDown(int button, int shift, float x, float y) {
    m_input.lastButton = Int16(button);
    m_input.lastShift = Int16(shift);
    m_input.lastX = x;
    m_input.lastY = y;
    if (button != forms::input::kRightButton) {
        m_input.pressed = kOn;
        Refresh();
    }
    Raise("MouseDown", {Int16(button), Int16(shift), x, y});
}

void XpBs::MouseMove(int button, int shift, float x, float y) {
    if (Inside(x, y) && m_input.mouseOver == kOff) {
        m_overTimer->SetEnabled(true);
        // Set before MouseIn and the pending events run, so a move nested in them does not enter a
        // second time.
        m_input.mouseOver = kOn;
        if (m_pictureHover) {
            m_shownPicture = m_pictureHover;
            LayoutContent();
        }
        Raise("MouseIn", {Int16(shift)});
        Refresh();
        // Lets waiting events run once; they see the button hot. Whatever they destroy is
        // destroyed only when this notice has ended.
        m_surface.GetServices().desktop.ProcessPendingEvents();
    }
    Raise("MouseMove", {Int16(button), Int16(shift), x, y});
}

// A release outside the control raises MouseUp without Click, which is how a press is abandoned.
// Inside, the order is sound, Click, link, then MouseUp.
void XpBs::MouseUp(int button, int shift, float x, float y) {
    m_input.pressed = kOff;
    if (button != forms::input::kRightButton) {
        Refresh();
        if (Inside(x, y)) {
            PlayButtonSound(m_soundClick);
            Raise("Click", {});
            GoToURL();
        }
    }
    Raise("MouseUp", {Int16(button), Int16(shift), x, y});
}

// Repeats the stored press, so a double click also shows the face pressed and raises MouseDown
// again.
void XpBs::DblClick() {
    m_surface.SetCapture();
    MouseDown(m_input.lastButton, m_input.lastShift, m_input.lastX, m_input.lastY);
}

// Leaving is found by polling: MouseMove starts the timer, and the first tick with another window
// under the pointer stops it and restores the normal picture.
void XpBs::OverTimerTick() {
    const auto& desktop = m_surface.GetServices().desktop;
    if (desktop.WindowUnderPointer() == m_surface.Hwnd()) {
        return;
    }
    m_overTimer->SetEnabled(false);
    m_input.mouseOver = kOff;
    m_shownPicture = m_normalPicture;
    LayoutContent();
    Raise("MouseOut", {m_input.lastShift});
    Refresh();
    if (m_input.pressed == kOn) {
        // Drawn released while still held; coming back in shows it pressed again.
        m_input.pressed = kOff;
        Refresh();
        m_input.pressed = kOn;
    }
}

void XpBs::KeyDown(int keyCode, int shift) {
    // Repeats of a held key raise KeyDown again but do not redraw the face.
    if (m_input.keyHeld == kOff) {
        if (keyCode == forms::input::kSpace) {
            m_input.pressed = kOn;
            m_input.mouseOver = kOn;
            Refresh();
        }
        m_input.keyHeld = kOn;
    }
    Raise("KeyDown", {Int16(keyCode), Int16(shift)});
}

void XpBs::KeyPress(int keyAscii) {
    Raise("KeyPress", {Int16(keyAscii)});
}

void XpBs::KeyUp(int keyCode, int shift) {
    if (keyCode == forms::input::kSpace) {
        m_input.pressed = kOff;
        m_input.mouseOver = kOff;
        Refresh();
        // The point 0, 0 counts as inside, so releasing the space bar clicks like the left button;
        // Click and MouseUp both come before KeyUp.
        MouseUp(forms::input::kLeftButton, shift, 0, 0);
    }
    m_input.keyHeld = kOff;
    Raise("KeyUp", {Int16(keyCode), Int16(shift)});
}

// Clicks without the sound or the pressed look; the key code is ignored, so Press can pass 0.
void XpBs::AccessKeyPress(int) {
    if (Enabled()) {
        Raise("Click", {});
        GoToURL();
    }
}

void XpBs::Press() {
    AccessKeyPress(0);
}

void XpBs::EnterFocus() {
    m_input.hasFocus = kOn;
    Refresh();
}

void XpBs::ExitFocus() {
    m_input.hasFocus = kOff;
    m_input.pressed = kOff;
    Refresh();
}

void XpBs::GoToURL() {
    // The match is case-sensitive, and a text shorter than seven characters simply compares
    // unequal. An empty link takes neither branch.
    if (m_url.compare(0, 7, "mailto:") == 0) {
        OpenWithShell(m_surface.GetExtender().parentWindow, m_url);
    } else if (!m_url.empty()) {
        m_surface.NavigateTo(m_url);
    }
}

void XpBs::OpenWithShell(forms::WindowHandle owner, const std::string& text) {
    m_surface.GetServices().shell.Open(owner, text);  // the result is not looked at
}

void XpBs::PlayButtonSound(const std::string& name) {
    if (!name.empty()) {
        m_surface.GetServices().sound.Play(name);
    }
}

}  // namespace nomvex::controls
