#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace nomvex::app {

// Runs a function once, in the event loop's next turn after the first paint of a widget, so
// that the painted pixels have been handed to the display before the function runs. Owned by
// the widget it watches, and gone once the function has run.
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(QWidget* widget, std::function<void()> then);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_then;
};

}  // namespace nomvex::app
