#include "platform/qt/services/HelpTopicView.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/Raise.h"

#include <QTextDocument>

namespace nomvex::qtui {

namespace {

constexpr int kHistoryLimit = 200;

QString Escaped(const std::string& text) {
    return TextFromBytes(text).toHtmlEscaped();
}

// Runs of spaces in running text stay as written, where HTML would fold them into one.
QString EscapedKeepingSpaces(const std::string& text) {
    QString html = Escaped(text);
    html.replace(QStringLiteral("  "), QStringLiteral("&nbsp; "));
    return html;
}

// In running text, runs of spaces are kept; a verbatim block keeps them anyway.
QString SpansHtml(const std::vector<forms::HelpSpan>& spans, bool running = true) {
    QString html;
    for (const auto& span : spans) {
        switch (span.kind) {
            case forms::HelpSpan::Kind::Text:
                html += running ? EscapedKeepingSpaces(span.text) : Escaped(span.text);
                break;
            case forms::HelpSpan::Kind::Jump:
                // Topic names are letters, digits, '_', '-' and '.': nothing to escape.
                html += QStringLiteral("<a href=\"jump:%1\">%2</a>")
                            .arg(QString::fromStdString(span.target), Escaped(span.text));
                break;
            case forms::HelpSpan::Kind::Popup:
                html += QStringLiteral("<a class=\"popup\" href=\"popup:%1\">%2</a>")
                            .arg(QString::fromStdString(span.target), Escaped(span.text));
                break;
        }
    }
    return html;
}

QString PageHtml(const QString& title, const QString& body) {
    return QStringLiteral("<h2>%1</h2>%2").arg(title, body);
}

}  // namespace

QString HelpTopicHtml(const forms::HelpTopic& topic) {
    QString body;
    bool inList = false;
    for (const auto& block : topic.blocks) {
        const bool item = block.kind == forms::HelpBlock::Kind::ListItem;
        if (item != inList) {
            body += item ? QStringLiteral("<ul>") : QStringLiteral("</ul>");
            inList = item;
        }
        switch (block.kind) {
            case forms::HelpBlock::Kind::Paragraph:
                body += QStringLiteral("<p>") + SpansHtml(block.spans) + QStringLiteral("</p>");
                break;
            case forms::HelpBlock::Kind::ListItem:
                body += QStringLiteral("<li>") + SpansHtml(block.spans) + QStringLiteral("</li>");
                break;
            case forms::HelpBlock::Kind::Verbatim:
                body += QStringLiteral("<pre>") + SpansHtml(block.spans, false) +
                        QStringLiteral("</pre>");
                break;
        }
    }
    if (inList) {
        body += QStringLiteral("</ul>");
    }
    return PageHtml(Escaped(topic.title), body);
}

HelpTopicView::HelpTopicView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    document()->setDocumentMargin(12);
    document()->setDefaultStyleSheet(
        QStringLiteral("h2 { margin-bottom: 8px; }"
                       "p, li { line-height: 130%; }"
                       "li { margin-bottom: 4px; }"
                       "pre { font-family: monospace; margin-left: 12px; }"
                       "a.popup { color: #1b6e20; }"));
    connect(this, &QTextBrowser::anchorClicked, this, &HelpTopicView::Follow);
}

const forms::HelpTopic* HelpTopicView::CurrentTopic() const {
    if (!m_current.book || !m_current.topic) {
        return nullptr;
    }
    return &m_current.book->topics[*m_current.topic];
}

void HelpTopicView::ShowTopic(HelpBookPointer book, std::size_t topic) {
    Q_ASSERT(book && topic < book->topics.size());
    if (m_current.book && (m_current.book != book || m_current.topic != topic)) {
        Remember();
    }
    m_current = {std::move(book), topic};
    Render();
}

void HelpTopicView::ShowNote(HelpBookPointer book, const QString& title, const QString& text) {
    if (m_current.book && m_current.topic) {
        Remember();
    }
    m_current = {std::move(book), std::nullopt};
    m_noteTitle = title;
    m_noteText = text;
    Render();
}

void HelpTopicView::Remember() {
    m_history.push_back(m_current);
    if (m_history.size() > kHistoryLimit) {
        m_history.erase(m_history.begin());
    }
}

void HelpTopicView::GoBack() {
    if (m_history.empty()) {
        return;
    }
    m_current = std::move(m_history.back());
    m_history.pop_back();
    Render();
}

void HelpTopicView::Clear() {
    m_history.clear();
    m_current = {};
    clear();
}

void HelpTopicView::Render() {
    if (const auto* topic = CurrentTopic()) {
        setHtml(HelpTopicHtml(*topic));
    } else {
        setHtml(
            PageHtml(m_noteTitle.toHtmlEscaped(),
                     QStringLiteral("<p>") + m_noteText.toHtmlEscaped() + QStringLiteral("</p>")));
    }
    Raise(OnShown);
}

void HelpTopicView::Follow(const QUrl& link) {
    if (!m_current.book) {
        return;
    }
    const auto topic = m_current.book->TopicIndex(link.path().toStdString());
    if (!topic) {
        return;  // the reader checked every link; only a hand-made address gets here
    }
    const HelpBookPointer book = m_current.book;
    if (link.scheme() == QLatin1String("popup")) {
        Raise(OnPopup, book, *topic);
    } else if (link.scheme() == QLatin1String("jump")) {
        if (OnJump) {
            Raise(OnJump, book, *topic);
        } else {
            ShowTopic(book, *topic);
        }
    }
}

}  // namespace nomvex::qtui
