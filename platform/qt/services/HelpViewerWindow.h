#pragma once

#include "platform/qt/services/HelpTopicView.h"

#include <QWidget>

#include <string_view>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace nomvex::qtui {

// The help engine's main window: the book's contents and its index beside the topic being
// read, with a button to go back. Each command that shows it says which of these comes
// forward; the window shows one book at a time, the one of the topic last shown.
class HelpViewerWindow final : public QWidget {
    Q_OBJECT
public:
    enum class Tab { Contents = 0, Index = 1 };

    explicit HelpViewerWindow(QWidget* parent = nullptr);

    void ShowTopic(HelpBookPointer book, std::size_t topic);
    void ShowNote(HelpBookPointer book, const QString& title, const QString& text);
    // The contents, with the book's home topic.
    void ShowContents(HelpBookPointer book);
    // The contents or the index, whichever the reader used last.
    void ShowFinder(HelpBookPointer book);
    // The index, searched for the key; a key that is a keyword of one topic shows it.
    void ShowIndex(HelpBookPointer book, std::string_view key);
    // Forgets the book and what was read, as the engine's quit does.
    void Reset();

    const HelpBookPointer& Book() const { return m_book; }
    Tab CurrentTab() const;
    HelpTopicView* TopicView() const { return m_view; }
    QTreeWidget* ContentsTree() const { return m_contents; }
    QLineEdit* IndexField() const { return m_indexField; }
    QTreeWidget* IndexList() const { return m_indexList; }
    QPushButton* BackButton() const { return m_back; }

private:
    void UseBook(const HelpBookPointer& book);
    void SelectTab(Tab tab);
    void FillIndex(const QString& key);
    void OpenIndexItem(QTreeWidgetItem* item);
    void OpenContentsItem(QTreeWidgetItem* item);
    void TopicShown();
    void ShowHomeIfEmpty();

    HelpBookPointer m_book;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_contents = nullptr;
    QLineEdit* m_indexField = nullptr;
    QTreeWidget* m_indexList = nullptr;
    HelpTopicView* m_view = nullptr;
    QPushButton* m_back = nullptr;
    Tab m_lastTab = Tab::Contents;
};

}  // namespace nomvex::qtui
