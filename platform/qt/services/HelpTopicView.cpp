#include "platform/qt/services/HelpTopicView.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/ControlColors.h"
#include "platform/qt/controls/Raise.h"

#include <QEvent>
#include <QTextBoundaryFinder>
#include <QTextDocument>

namespace nomvex::qtui {

namespace {

constexpr int kHistoryLimit = 200;

// HTML of a page longer than this is more lines of text than the tallest screen shows.
constexpr qsizetype kSurelyScrolls = 64 * 1024;

// Pop-up links are green, to tell them from jumps, in whatever shade reads on the base.
const QColor kPopupGreen(0x1b, 0x6e, 0x20);

// A run of text that the layout may not break, longer than this, gets a break opportunity (a
// zero-width space) between every two of its characters. Its lines then end at the edge, as
// they would anyway, but the layout finds each end in time in proportion to the line: for a
// run without one it looks to the run's end for every line, which grows with the square of
// the run.
constexpr qsizetype kLongestUnbroken = 32;
constexpr char16_t kZeroWidthSpace = u'\u200B';

// The texts of a block's spans as shown: long runs made breakable, across the spans too, since
// links side by side with no space between them are one run.
std::vector<QString> BreakableTexts(const std::vector<forms::HelpSpan>& spans) {
    std::vector<QString> texts;
    texts.reserve(spans.size());
    QString all;
    for (const auto& span : spans) {
        texts.push_back(TextFromBytes(span.text));
        all += texts.back();
    }
    // Where each position's run of non-space characters starts, for the long runs only.
    std::vector<bool> breakBefore(static_cast<std::size_t>(all.size()), false);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, all);
    bool any = false;
    for (qsizetype start = 0; start < all.size();) {
        if (all[start].isSpace()) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < all.size() && !all[end].isSpace()) {
            ++end;
        }
        if (end - start > kLongestUnbroken) {
            for (qsizetype i = start + 1; i < end; ++i) {
                graphemes.setPosition(i);
                if (graphemes.isAtBoundary()) {
                    breakBefore[static_cast<std::size_t>(i)] = true;
                    any = true;
                }
            }
        }
        start = end;
    }
    if (!any) {
        return texts;
    }
    qsizetype at = 0;
    for (auto& text : texts) {
        QString broken;
        broken.reserve(text.size() * 2);
        for (const QChar c : text) {
            if (breakBefore[static_cast<std::size_t>(at++)]) {
                broken += QChar(kZeroWidthSpace);
            }
            broken += c;
        }
        text = std::move(broken);
    }
    return texts;
}

// Runs of spaces in running text stay as written, where HTML would fold them into one.
QString EscapedKeepingSpaces(const QString& text) {
    QString html = text.toHtmlEscaped();
    html.replace(QStringLiteral("  "), QStringLiteral("&nbsp; "));
    return html;
}

// In running text, runs of spaces are kept; a verbatim block keeps them anyway, and does not
// wrap.
QString SpansHtml(const std::vector<forms::HelpSpan>& spans, bool running = true) {
    std::vector<QString> texts;
    if (running) {
        texts = BreakableTexts(spans);
    } else {
        for (const auto& span : spans) {
            texts.push_back(TextFromBytes(span.text));
        }
    }
    QString html;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const auto& span = spans[i];
        switch (span.kind) {
            case forms::HelpSpan::Kind::Text:
                html += running ? EscapedKeepingSpaces(texts[i]) : texts[i].toHtmlEscaped();
                break;
            case forms::HelpSpan::Kind::Jump:
                // Topic names are letters, digits, '_', '-' and '.': nothing to escape.
                html += QStringLiteral("<a href=\"jump:%1\">%2</a>")
                            .arg(QString::fromStdString(span.target), texts[i].toHtmlEscaped());
                break;
            case forms::HelpSpan::Kind::Popup:
                html += QStringLiteral("<a class=\"popup\" href=\"popup:%1\">%2</a>")
                            .arg(QString::fromStdString(span.target), texts[i].toHtmlEscaped());
                break;
        }
    }
    return html;
}

QString Escaped(const std::string& text) {
    return BreakableTexts({forms::HelpSpan{forms::HelpSpan::Kind::Text, text, {}}})
        .front()
        .toHtmlEscaped();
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
    UseColors();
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

void HelpTopicView::UseColors() {
    const QColor base = palette().color(QPalette::Active, QPalette::Base);
    const QColor jump = ReadableOn(palette().color(QPalette::Active, QPalette::Link), base);
    const QColor popup = ReadableOn(kPopupGreen, base);
    document()->setDefaultStyleSheet(
        QStringLiteral("h2 { margin-bottom: 8px; }"
                       "p, li { line-height: 130%; }"
                       "li { margin-bottom: 4px; }"
                       "pre { font-family: monospace; margin-left: 12px; }"
                       "a { color: %1; }"
                       "a.popup { color: %2; }")
            .arg(jump.name(), popup.name()));
}

void HelpTopicView::changeEvent(QEvent* event) {
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        UseColors();
        if (m_current.book) {
            Build();  // the style sheet applies to pages made after it
        }
    }
}

void HelpTopicView::Render() {
    Build();
    Raise(OnShown);
}

void HelpTopicView::Build() {
    const QString html =
        CurrentTopic()
            ? HelpTopicHtml(*CurrentTopic())
            : PageHtml(m_noteTitle.toHtmlEscaped(),
                       QStringLiteral("<p>") + m_noteText.toHtmlEscaped() + QStringLiteral("</p>"));
    // A page that surely scrolls gets its scroll bar before it is laid out: the bar coming
    // later narrows the text and lays the whole page out a second time. The page shown
    // before goes first, so that no change of width lays it out again either.
    const bool scrolls = html.size() > kSurelyScrolls;
    if (scrolls != (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)) {
        document()->clear();
        setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    }
    setHtml(html);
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
