#pragma once

#include "platform/forms/helpbook/HelpBook.h"

#include <QTextBrowser>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nomvex::qtui {

using HelpBookPointer = std::shared_ptr<const forms::HelpBook>;

// Shows one topic of a help book as readable text, with its links: a jump shows its topic
// here (or wherever OnJump says), a pop-up link asks OnPopup to show its topic over the
// view. Every topic shown after another is remembered, so the reader can go back.
class HelpTopicView final : public QTextBrowser {
    Q_OBJECT
public:
    struct Place {
        HelpBookPointer book;
        std::optional<std::size_t> topic;  // none: a note of the viewer's own
    };

    explicit HelpTopicView(QWidget* parent = nullptr);

    void ShowTopic(HelpBookPointer book, std::size_t topic);
    // A page of the viewer's own, such as a topic that the book lacks.
    void ShowNote(HelpBookPointer book, const QString& title, const QString& text);
    bool CanGoBack() const { return !m_history.empty(); }
    void GoBack();
    // Forgets what was shown, as a freshly opened window does.
    void Clear();

    const Place& Current() const { return m_current; }
    const forms::HelpTopic* CurrentTopic() const;

    // A jump link: where its topic is shown. Unset, the view shows it itself.
    std::function<void(HelpBookPointer, std::size_t)> OnJump;
    std::function<void(HelpBookPointer, std::size_t)> OnPopup;
    // After every change of what is shown, going back included.
    std::function<void()> OnShown;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Links in the palette's link colour and the viewer's pop-up green, each in the nearest
    // shade that reads at 4.5:1 on the palette's base.
    void UseColors();
    // Shows what is current and tells OnShown.
    void Render();
    // Makes the page of what is current.
    void Build();
    void Follow(const QUrl& link);
    // Puts what is shown now on the history, which keeps its last places only.
    void Remember();

    Place m_current;
    std::vector<Place> m_history;
    QString m_noteTitle;
    QString m_noteText;
};

// A topic as the HTML that the view shows: its title, its paragraphs, lists and verbatim
// lines, and its links as jump: and popup: addresses.
QString HelpTopicHtml(const forms::HelpTopic& topic);

}  // namespace nomvex::qtui
