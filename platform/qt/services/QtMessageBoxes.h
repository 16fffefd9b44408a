#pragma once

#include "platform/forms/services/MessageBoxes.h"

class QMessageBox;

namespace nomvex::qtui {

class WindowRegistry;

// Message boxes as QMessageBox, modal to the whole program, over their owner, found through
// registry, or else over the active window. The text and title are shown exactly as given,
// as plain text; a CR LF pair is a line break. Ctrl+C copies a box's words (CopyOnCtrlC).
class QtMessageBoxes final : public forms::MessageBoxes {
public:
    explicit QtMessageBoxes(const WindowRegistry* registry = nullptr) : m_registry(registry) {}

    using forms::MessageBoxes::Show;
    Answer Show(const Box& request) override;

private:
    const WindowRegistry* m_registry;
};

// Ctrl+C in the box puts its title, text and buttons on the clipboard, laid out as a Windows
// message box lays them out, so that a report can be pasted elsewhere:
//   ---------------------------
//   Title
//   ---------------------------
//   Text
//   ---------------------------
//   OK
//   ---------------------------
// Each button's caption is followed by three spaces.
void CopyOnCtrlC(QMessageBox& box);

}  // namespace nomvex::qtui
