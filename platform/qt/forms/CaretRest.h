#pragma once

#include <QObject>
#include <QTimer>

namespace nomvex::qtui {

// Lets the text caret stop blinking once the user has left the program alone for a while, as
// desktops do, so that an idle window runs no timer at all. Any key, click or wheel turn
// brings the blinking back at the desktop's own rate. One per application, parented to it.
class CaretRest final : public QObject {
public:
    static constexpr int kIdleMilliseconds = 10000;

    explicit CaretRest(QObject* application, int idleMilliseconds = kIdleMilliseconds);

    bool Resting() const { return m_resting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rest();
    void Wake();

    QTimer m_idle;
    int m_flashTime;  // the desktop's, kept while the caret rests
    bool m_resting = false;
};

}  // namespace nomvex::qtui
