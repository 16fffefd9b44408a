#pragma once

#include "platform/qt/services/HelpTopicView.h"

#include <QFrame>

namespace nomvex::qtui {

// A topic in a small frameless window over the one it was asked from, at the pointer; Esc
// or a click anywhere outside it closes it. A jump link in it closes it and shows its topic
// where OnJump says; a pop-up link shows its topic in the pop-up instead.
class HelpPopup final : public QFrame {
    Q_OBJECT
public:
    explicit HelpPopup(QWidget* parent = nullptr);

    void ShowTopic(HelpBookPointer book, std::size_t topic, QPoint at);
    void ShowNote(HelpBookPointer book, const QString& title, const QString& text, QPoint at);

    HelpTopicView* TopicView() const { return m_view; }

    std::function<void(HelpBookPointer, std::size_t)> OnJump;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Present(QPoint at);

    HelpTopicView* m_view = nullptr;
};

}  // namespace nomvex::qtui
