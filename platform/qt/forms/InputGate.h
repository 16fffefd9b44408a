#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace nomvex::qtui {

// Drops the user's input that arrives while a long step runs, instead of queueing it, so that
// a second press of a command, a double click or a key's repeat that came during the step
// does not start it again. The interface thread is blocked while the step runs, and the input
// waits in the queue: Drop, and the end of the gate, process what is waiting once with keys,
// mouse buttons, wheel turns, touches and shortcuts swallowed, while paints and timers go on.
// A close of a window that came meanwhile is put off until the gate ends, not lost. One gate
// at a time; a step that moves to another thread keeps the rule by dropping its input the
// same way until it ends.
class InputGate final : public QObject {
public:
    InputGate();
    ~InputGate() override;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

    // Drops what has arrived so far; for a step that is about to ask the user something,
    // so that a key pressed during the step does not answer it.
    void Drop();

    // For a step on another thread, while the interface thread goes on with its events: input
    // is dropped from now until Unhold or the gate's end, not only when it drops what has come.
    void Hold();
    void Unhold();
    // Input to that window and what it holds goes through (the step's own progress window),
    // and from then on a close of another window is refused, not put off. Null: none again.
    void LetThrough(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Through(QObject* watched) const;

    bool m_held = false;
    QPointer<QWidget> m_through;
    std::vector<QPointer<QObject>> m_closes;  // windows, in the order their closes came
};

}  // namespace nomvex::qtui
