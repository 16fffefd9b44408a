#pragma once

#include "platform/qt/services/HelpTopicView.h"

#include <QWidget>

#include <string>

class QPushButton;

namespace nomvex::qtui {

// A secondary help window, one per name that the program or a macro gives ("HlpWnd02"): a
// topic with a button to go back, under the caption that the book gives the window.
class HelpTopicWindow final : public QWidget {
    Q_OBJECT
public:
    explicit HelpTopicWindow(std::string name, QWidget* parent = nullptr);

    const std::string& Name() const { return m_name; }
    void ShowTopic(HelpBookPointer book, std::size_t topic);
    void ShowNote(HelpBookPointer book, const QString& title, const QString& text);
    void Reset();

    HelpTopicView* TopicView() const { return m_view; }
    QPushButton* BackButton() const { return m_back; }

private:
    void UseBook(const HelpBookPointer& book);

    std::string m_name;
    HelpTopicView* m_view = nullptr;
    QPushButton* m_back = nullptr;
};

}  // namespace nomvex::qtui
