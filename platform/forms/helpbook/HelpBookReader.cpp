/*
 * Turns the text of a help book into a checked HelpBook, or into an error that names the line at
 * fault. ReadFile loads the file and hands its text to Read, which runs a Parser: the signature
 * line first, then the sections in whatever order they come, then Finish. Links, contents entries
 * and the home topic may name topics that appear later, so they are kept by name with their line
 * and resolved in Finish. The first failure ends the parse, and no partial book is returned.
 */
#include "HelpBookReader.h"

#include "base/OwnedFd.h"
#include "base/Trim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace nomvex::forms {

namespace {

constexpr std::string_view kSignature = "nomvex-help";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kPopupPrefix = "popup:";
constexpr std::size_t kMaxIdLength = 64;
constexpr std::size_t kMaxWindowNameLength = 32;
// Counts levels from the top one, so the deepest level number allowed is 15.
constexpr int kMaxContentsDepth = 16;
constexpr int kPlaceUnits = 1024;

// What a book's lines are trimmed of.
constexpr std::string_view kBlanks = " \t";

bool IsBlank(std::string_view line) {
    return base::Trim(line, kBlanks).empty();
}

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The allowed characters leave out blanks, ':' and '|', so a target that starts with "popup:" can
// never be a topic's own name.
bool IsTopicId(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdLength) {
        return false;
    }
    for (const char c : id) {
        if (!IsAsciiAlnum(c) && c != '_' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

bool IsWindowName(std::string_view name) {
    if (name.empty() || name.size() > kMaxWindowNameLength) {
        return false;
    }
    for (const char c : name) {
        if (!IsAsciiAlnum(c) && c != '_') {
            return false;
        }
    }
    return true;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Decimal digits only, within max.
std::optional<std::uint32_t> ParseUnsigned(std::string_view text, std::uint32_t max) {
    // Ten digits are enough for 4294967295 and keep the sum far below the 64-bit limit. Leading
    // zeros count too, so eleven digits are refused even if the value is small.
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > max) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

struct Line {
    std::string_view text;
    int number = 0;
};

// The lines are views into the given text, which must outlive them. Numbers start at 1 and count
// blank lines: "a\r\n\nb" gives "a" as 1, an empty line as 2 and "b" as 3. A newline at the very
// end adds no further line.
std::vector<Line> SplitLines(std::string_view text) {
    // A UTF-8 byte order mark would otherwise become part of the first word and spoil the
    // signature test.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    std::vector<Line> lines;
    int number = 1;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back({line, number++});
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Reads one book in one pass. m_at is the cursor all the reading methods share: each leaves it on
// the first line it did not use. Methods that return false have stored the reason through Fail,
// and their callers pass the false straight up.
class Parser {
public:
    Parser(std::string_view text, const std::string& file) : m_lines(SplitLines(text)) {
        m_book.file = file;
    }

    // Good for one call, as the book or the error is moved out. The chain stops at the first step
    // that fails, so Finish sees only a fully read text.
    HelpBookReader::Result Run() {
        if (ReadSignature() && ReadSections() && Finish()) {
            return {std::move(m_book), {}};
        }
        return {std::nullopt, std::move(m_error)};
    }

private:
    // A topic named before it is known to exist, with the line to blame if it does not.
    struct PendingName {
        std::string id;
        int line = 0;
    };
    struct PendingEntry {
        int level = 0;
        std::string id;
        int line = 0;
    };
    enum class Section { None, Book, Window, Contents, Topic };

    // Returns false in every case, so a caller can report and leave in one statement.
    bool Fail(int line, std::string message) {
        m_error.kind = HelpBookError::Kind::Malformed;
        m_error.file = m_book.file;
        m_error.line = line;
        m_error.message = std::move(message);
        return false;
    }

    int LastLine() const { return m_lines.empty() ? 1 : m_lines.back().number; }

    // Only a '#' in the first column makes a comment; an indented one is ordinary content.
    static bool IsComment(std::string_view line) { return !line.empty() && line.front() == '#'; }
    // Likewise only a '[' in the first column opens a section, so an indented one does not.
    static bool IsSectionLine(std::string_view line) { return !line.empty() && line[0] == '['; }

    bool ReadSignature() {
        for (; m_at < m_lines.size(); ++m_at) {
            const Line& line = m_lines[m_at];
            if (IsBlank(line.text) || IsComment(line.text)) {
                continue;
            }
            const std::string_view text = base::Trim(line.text, kBlanks);
            const auto space = text.find(' ');
            // Only a space ends the word; with none, substr takes the whole line. "nomvex-help
            // 1" therefore passes, while a tab in place of the spaces fails here.
            if (text.substr(0, space) != kSignature) {
                return Fail(line.number,
                            "this is not a Nomvex help book: its first line must be " +
                                Quoted(std::string(kSignature) + " " + std::string(kVersion)));
            }
            const std::string_view version = space == std::string_view::npos
                                                 ? std::string_view{}
                                                 : base::Trim(text.substr(space), kBlanks);
            // Compared as text, so "01" is not accepted as version 1.
            if (version != kVersion) {
                return Fail(line.number, "the book is in format version " + Quoted(version) +
                                             "; this viewer reads version " +
                                             std::string(kVersion));
            }
            // Moves past the signature so that ReadSections does not take it for a stray line.
            ++m_at;
            return true;
        }
        return Fail(LastLine(), "the file is empty: a help book starts with the line " +
                                    Quoted(std::string(kSignature) + " " + std::string(kVersion)));
    }

    bool ReadSections() {
        while (m_at < m_lines.size()) {
            const Line& line = m_lines[m_at];
            if (IsBlank(line.text) || IsComment(line.text)) {
                ++m_at;
                continue;
            }
            // The section readers consume everything up to the next section line, so other content
            // can turn up here only before the first section.
            if (!IsSectionLine(line.text)) {
                return Fail(line.number,
                            "expected a section such as [topic name] before this line");
            }
            if (!ReadSection()) {
                return false;
            }
        }
        return true;
    }

    bool ReadSection() {
        // The header is taken off before the section is read, otherwise the reader would meet its
        // '[' and stop at once.
        const Line header = m_lines[m_at++];
        const std::string_view text = base::Trim(header.text, kBlanks);
        if (text.size() < 2 || text.back() != ']') {
            return Fail(header.number,
                        "a section line ends with ']'; a text line that "
                        "starts with '[' is written \\[");
        }
        // "[topic  intro ]" becomes "topic  intro" here, then the kind "topic" and the name
        // "intro".
        const std::string_view inner = base::Trim(text.substr(1, text.size() - 2), kBlanks);
        const auto space = inner.find(' ');
        const std::string_view kind = inner.substr(0, space);
        const std::string_view name = space == std::string_view::npos
                                          ? std::string_view{}
                                          : base::Trim(inner.substr(space), kBlanks);
        // Kinds are matched exactly, so "[Book]" is reported as an unknown section.
        if (kind == "book" || kind == "contents") {
            if (!name.empty()) {
                return Fail(header.number, "[" + std::string(kind) + "] takes no name");
            }
            return kind == "book" ? ReadBook(header) : ReadContents(header);
        }
        if (kind == "window") {
            return ReadWindow(header, name);
        }
        if (kind == "topic") {
            return ReadTopic(header, name);
        }
        return Fail(header.number, "unknown section " + Quoted(kind) +
                                       "; a help book has [book], [window name], [contents] "
                                       "and [topic name]");
    }

    // The key = value lines of a section, up to its end: the next section, or for a topic
    // the first blank line.
    template <typename OnSetting>
    bool ReadSettings(bool endAtBlank, OnSetting onSetting) {
        while (m_at < m_lines.size()) {
            const Line& line = m_lines[m_at];
            // Not consumed: the next round of ReadSections needs this line as its header.
            if (IsSectionLine(line.text)) {
                return true;
            }
            // Every other line is consumed here, including the blank one that ends a topic's
            // settings, so ReadText starts on the line after it.
            ++m_at;
            if (IsBlank(line.text)) {
                if (endAtBlank) {
                    return true;
                }
                continue;
            }
            // A comment among a topic's settings does not end them as a blank line does.
            if (IsComment(line.text)) {
                continue;
            }
            const auto equals = line.text.find('=');
            if (equals == std::string_view::npos) {
                return Fail(line.number,
                            endAtBlank ? "expected \"key = value\"; a topic's text starts after "
                                         "a blank line below its settings"
                                       : "expected \"key = value\"");
            }
            // Split at the first '=', so a value may hold more of them: "title = a = b" gives the
            // key "title" and the value "a = b".
            const std::string_view key = base::Trim(line.text.substr(0, equals), kBlanks);
            const std::string_view value = base::Trim(line.text.substr(equals + 1), kBlanks);
            // The callback reports its own error through Fail, so nothing is added here.
            if (!onSetting(line.number, key, value)) {
                return false;
            }
        }
        return true;
    }

    bool NeedsText(int line, std::string_view key, std::string_view value) {
        return value.empty() ? Fail(line, std::string(key) + " needs a value") : true;
    }

    // seen belongs to one section, so the same key may appear again in another. The error names
    // the line of the repetition.
    bool Once(int line, std::string_view key, std::vector<std::string>& seen) {
        for (const auto& k : seen) {
            if (k == key) {
                return Fail(line, std::string(key) + " is given twice");
            }
        }
        seen.emplace_back(key);
        return true;
    }

    bool ReadBook(const Line& header) {
        if (m_sawBook) {
            return Fail(header.number, "a second [book] section");
        }
        m_sawBook = true;
        std::vector<std::string> seen;
        return ReadSettings(false, [&](int line, std::string_view key, std::string_view value) {
            // The order decides the message: a repeated key is reported as such even when its
            // value is empty.
            if (!Once(line, key, seen) || !NeedsText(line, key, value)) {
                return false;
            }
            if (key == "title") {
                m_book.title = value;
            } else if (key == "home") {
                if (!IsTopicId(value)) {
                    return Fail(line, Quoted(value) + " is no topic name");
                }
                // Only the form of the name can be checked now, as the topic may come later. The
                // line also shows Finish that a home was given.
                m_home = {std::string(value), line};
            } else {
                return Fail(line, "[book] has no key " + Quoted(key) + "; it has title and home");
            }
            return true;
        });
    }

    bool ReadPlace(int line, std::string_view value, HelpWindowPlace& place) {
        int numbers[4] = {};
        std::string_view rest = value;
        for (int i = 0; i < 4; ++i) {
            const auto comma = rest.find(',');
            const std::string_view part = base::Trim(rest.substr(0, comma), kBlanks);
            const auto number = ParseUnsigned(part, kPlaceUnits);
            const bool last = i == 3;
            // A comma must follow each of the first three numbers and not the fourth. "0, 0, 512"
            // fails at the third number, which has no comma, and "0, 0, 512, 512, 1" at the
            // fourth, which has one. The last test refuses a width or height of 0, while x and y
            // may be 0.
            if (!number || (comma == std::string_view::npos) != last || (i >= 2 && *number == 0)) {
                return Fail(line,
                            "place is x, y, width, height in 1024ths of the screen, "
                            "each from 0 to 1024 and the sizes at least 1");
            }
            numbers[i] = static_cast<int>(*number);
            if (!last) {
                rest = rest.substr(comma + 1);
            }
        }
        place = {numbers[0], numbers[1], numbers[2], numbers[3]};
        return true;
    }

    bool ReadWindow(const Line& header, std::string_view name) {
        if (!IsWindowName(name)) {
            return Fail(header.number, "a window's name is 1 to 32 letters, digits or '_': " +
                                           Quoted(name) + " is not");
        }
        // Finds only windows already added; the one being read joins the list after its settings
        // succeed.
        if (m_book.FindWindow(name)) {
            return Fail(header.number, "a second window " + Quoted(name) +
                                           " (window names are the same in any case)");
        }
        HelpWindowDefinition window;
        window.name = name;
        std::vector<std::string> seen;
        const bool ok =
            ReadSettings(false, [&](int line, std::string_view key, std::string_view value) {
                if (!Once(line, key, seen) || !NeedsText(line, key, value)) {
                    return false;
                }
                if (key == "caption") {
                    window.caption = value;
                } else if (key == "place") {
                    HelpWindowPlace place;
                    if (!ReadPlace(line, value, place)) {
                        return false;
                    }
                    // Set only when the key is given, so an absent place stays distinct from one
                    // at 0, 0.
                    window.place = place;
                } else if (key == "maximized") {
                    if (value != "true" && value != "false") {
                        return Fail(line, "maximized is true or false");
                    }
                    window.maximized = value == "true";
                } else {
                    return Fail(line, "[window] has no key " + Quoted(key) +
                                          "; it has caption, place and maximized");
                }
                return true;
            });
        if (ok) {
            m_book.windows.push_back(std::move(window));
        }
        return ok;
    }

    // Reads the outline, one topic name a line, its depth given by indentation. Entries are kept
    // by name until Finish, since the contents may stand before the topics.
    bool ReadContents(const Line& header) {
        if (m_sawContents) {
            return Fail(header.number, "a second [contents] section");
        }
        m_sawContents = true;
        while (m_at < m_lines.size()) {
            const Line& line = m_lines[m_at];
            if (IsSectionLine(line.text)) {
                return true;
            }
            ++m_at;
            if (IsBlank(line.text) || IsComment(line.text)) {
                continue;
            }
            std::size_t spaces = 0;
            while (spaces < line.text.size() && line.text[spaces] == ' ') {
                ++spaces;
            }
            // The index is in range because a blank line was skipped above, so some character
            // follows the spaces.
            if (line.text[spaces] == '\t') {
                return Fail(line.number, "contents entries are indented with spaces, not tabs");
            }
            if (spaces % 2 != 0) {
                return Fail(line.number, "contents entries are indented by two spaces a level");
            }
            // Two spaces make one level, so four spaces give level 2.
            const int level = static_cast<int>(spaces / 2);
            // After an entry at level 1, levels 0, 1 and 2 are allowed and six spaces, level 3,
            // are refused. The first entry must be at level 0.
            const int deepest = m_entries.empty() ? 0 : m_entries.back().level + 1;
            if (level > deepest) {
                return Fail(line.number, m_entries.empty()
                                             ? "the first contents entry is not indented"
                                             : "a contents entry is at most one level deeper "
                                               "than the entry before it");
            }
            if (level >= kMaxContentsDepth) {
                return Fail(line.number, "contents are at most 16 levels deep");
            }
            const std::string_view id = base::Trim(line.text, kBlanks);
            if (!IsTopicId(id)) {
                return Fail(line.number,
                            "a contents entry is a topic's name: " + Quoted(id) + " is not one");
            }
            m_entries.push_back({level, std::string(id), line.number});
        }
        return true;
    }

    // Reads the settings, then the text, and adds the topic only when both are good. The duplicate
    // checks for name and context look at topics already added, so they compare this topic with
    // earlier ones and not with itself.
    bool ReadTopic(const Line& header, std::string_view id) {
        if (!IsTopicId(id)) {
            return Fail(header.number,
                        "a topic's name is 1 to 64 letters, digits, '_', '-' or "
                        "'.': " +
                            Quoted(id) + " is not");
        }
        if (const auto* other = m_book.FindTopic(id)) {
            return Fail(header.number, "a second topic " + Quoted(id) + "; the first is at line " +
                                           std::to_string(other->line));
        }
        HelpTopic topic;
        topic.id = id;
        topic.line = header.number;
        // A flag is needed because 0 is a valid context number and also the field's default.
        bool hasContext = false;
        std::vector<std::string> seen;
        const bool ok =
            ReadSettings(true, [&](int line, std::string_view key, std::string_view value) {
                // keywords may be given on several lines, which add up; context and title may
                // appear once.
                if ((key != "keywords" && !Once(line, key, seen)) || !NeedsText(line, key, value)) {
                    return false;
                }
                if (key == "context") {
                    const auto number = ParseUnsigned(value, UINT32_MAX);
                    if (!number) {
                        return Fail(line, "context is a number from 0 to 4294967295");
                    }
                    if (const auto other = m_book.ContextIndex(*number)) {
                        return Fail(line, "context " + std::string(value) + " is already topic " +
                                              Quoted(m_book.topics[*other].id) + "'s");
                    }
                    topic.context = *number;
                    hasContext = true;
                } else if (key == "title") {
                    topic.title = value;
                } else if (key == "keywords") {
                    // "print; ; paper" gives "print" and "paper", as empty parts are dropped.
                    // value is the callback's own copy of the view, so it can be used up here.
                    while (!value.empty()) {
                        const auto semicolon = value.find(';');
                        const std::string_view keyword =
                            base::Trim(value.substr(0, semicolon), kBlanks);
                        if (!keyword.empty()) {
                            topic.keywords.emplace_back(keyword);
                        }
                        value = semicolon == std::string_view::npos ? std::string_view{}
                                                                    : value.substr(semicolon + 1);
                    }
                } else {
                    return Fail(line, "[topic] has no key " + Quoted(key) +
                                          "; it has context, title and keywords");
                }
                return true;
            });
        if (!ok) {
            return false;
        }
        if (!hasContext) {
            return Fail(header.number, "topic " + Quoted(id) + " has no context number");
        }
        // An empty value was refused while reading, so an empty title means the key is absent.
        if (topic.title.empty()) {
            return Fail(header.number, "topic " + Quoted(id) + " has no title");
        }
        // If the settings ended at a section line or at the end of the book, this returns at once
        // and the topic has no blocks.
        if (!ReadText(topic)) {
            return false;
        }
        m_book.topics.push_back(std::move(topic));
        return true;
    }

    // Adds spans to a block, joining neighbouring plain text.
    static void Append(HelpBlock& block, std::vector<HelpSpan> spans) {
        // Thanks to the joining, two lines "one" and "two" of a paragraph become the single span
        // "one two" rather than three spans.
        for (auto& span : spans) {
            if (span.kind == HelpSpan::Kind::Text && !block.spans.empty() &&
                block.spans.back().kind == HelpSpan::Kind::Text) {
                block.spans.back().text += span.text;
            } else {
                block.spans.push_back(std::move(span));
            }
        }
    }

    // Builds blocks line by line until the next section. A blank line closes the open block, and
    // the first character of a line decides whether it extends that block or starts another.
    // Comments are not recognised here, so a line starting with '#' is shown as text.
    bool ReadText(HelpTopic& topic) {
        // The block being written is the topic's last one while open is true.
        bool open = false;
        auto flush = [&] { open = false; };
        auto start = [&](HelpBlock block) {
            topic.blocks.push_back(std::move(block));
            open = true;
        };
        // open is tested first: it is true only after a block was added, which makes back() valid.
        auto is = [&](HelpBlock::Kind kind) { return open && topic.blocks.back().kind == kind; };
        while (m_at < m_lines.size()) {
            const Line& line = m_lines[m_at];
            if (IsSectionLine(line.text)) {
                break;
            }
            ++m_at;
            const std::string_view text = line.text;
            if (IsBlank(text)) {
                flush();
                continue;
            }
            // The bar must be in the first column. These lines skip ReadInline, so braces and
            // backslashes stay as written.
            if (text[0] == '|') {
                std::string_view verbatim = text.substr(1);
                // Only one space after the bar is dropped, so "|   x" keeps two spaces of its
                // indentation.
                if (!verbatim.empty() && verbatim[0] == ' ') {
                    verbatim.remove_prefix(1);
                }
                if (is(HelpBlock::Kind::Verbatim)) {
                    // A verbatim block is created with one text span, so front() exists.
                    auto& lines = topic.blocks.back().spans.front().text;
                    lines += '\n';
                    lines += verbatim;
                } else {
                    start(HelpBlock{HelpBlock::Kind::Verbatim,
                                    {HelpSpan{HelpSpan::Kind::Text, std::string(verbatim), {}}}});
                }
                continue;
            }
            std::vector<HelpSpan> spans;
            // An item needs something after "- "; those two characters alone are read as ordinary
            // text.
            const bool item = text.size() > 2 && text[0] == '-' && text[1] == ' ';
            if (!ReadInline(base::Trim(item ? text.substr(2) : text, kBlanks), line.number,
                            spans)) {
                return false;
            }
            const bool indented = text[0] == ' ' || text[0] == '\t';
            if (item) {
                // Each item line starts a block of its own, even directly below another item.
                start(HelpBlock{HelpBlock::Kind::ListItem, {}});
            } else if (is(HelpBlock::Kind::Paragraph) ||
                       (indented && is(HelpBlock::Kind::ListItem))) {
                // Stands for the line break, which would otherwise run the last and first words
                // together.
                Append(topic.blocks.back(), {HelpSpan{HelpSpan::Kind::Text, " ", {}}});
            } else {
                start(HelpBlock{HelpBlock::Kind::Paragraph, {}});
            }
            Append(topic.blocks.back(), std::move(spans));
        }
        return true;
    }

    // Plain text with {text|topic} and {text|popup:topic} links; a backslash makes the next
    // character plain.
    bool ReadInline(std::string_view text, int line, std::vector<HelpSpan>& spans) {
        // Collects characters until a link or the end of the line turns them into one span.
        std::string plain;
        auto flushPlain = [&] {
            if (!plain.empty()) {
                spans.push_back({HelpSpan::Kind::Text, std::move(plain), {}});
                // A moved-from string has no certain content, so it is emptied before it is used
                // again.
                plain.clear();
            }
        };
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            // A backslash at the very end of the line has nothing to protect and is kept as a
            // character. "\\{" gives a plain '{' and opens no link.
            if (c == '\\' && i + 1 < text.size()) {
                plain += text[i + 1];
                i += 2;
                continue;
            }
            if (c == '}') {
                return Fail(line, "a '}' without its '{'; the character itself is written \\}");
            }
            if (c != '{') {
                plain += c;
                ++i;
                continue;
            }
            std::string label;
            std::string target;
            bool bar = false;
            std::size_t j = i + 1;
            // Gathers the label up to the first bar and the target after it. The loop stops on the
            // closing brace or runs off the end, which the check below tells apart.
            for (; j < text.size() && text[j] != '}'; ++j) {
                std::string& into = bar ? target : label;
                if (text[j] == '\\' && j + 1 < text.size()) {
                    // Steps over the escaped character, so an escaped '}' or '|' neither closes
                    // the link nor splits it.
                    into += text[++j];
                } else if (text[j] == '{') {
                    return Fail(line, "a link cannot hold another '{'");
                } else if (text[j] == '|' && !bar) {
                    bar = true;
                } else {
                    into += text[j];
                }
            }
            if (j >= text.size()) {
                return Fail(line, "a link's '{' is not closed by '}' on the same line");
            }
            if (!bar) {
                return Fail(line, "a link is written {text|topic}; this one has no '|'");
            }
            const std::string shown(base::Trim(label, kBlanks));
            // A view into target, which lives until the end of this round; the spans and m_links
            // get copies.
            std::string_view name = base::Trim(target, kBlanks);
            if (shown.empty()) {
                return Fail(line, "a link has no text to show");
            }
            HelpSpan::Kind kind = HelpSpan::Kind::Jump;
            // "{paper sizes|popup:paper}" gives a pop-up showing "paper sizes" with the target
            // "paper". Without the prefix it is a jump.
            if (name.substr(0, kPopupPrefix.size()) == kPopupPrefix) {
                kind = HelpSpan::Kind::Popup;
                name = base::Trim(name.substr(kPopupPrefix.size()), kBlanks);
            }
            if (!IsTopicId(name)) {
                return Fail(line, "a link's target " + Quoted(name) + " is no topic name");
            }
            // The text before the link must go in first to keep the spans in reading order.
            flushPlain();
            spans.push_back({kind, shown, std::string(name)});
            // Whether the topic exists is known only at the end, so Finish checks it against this
            // line.
            m_links.push_back({std::string(name), line});
            i = j + 1;
        }
        flushPlain();
        return true;
    }

    // Runs once all topics are known and turns names into positions in the topics vector. No topic
    // may be added or moved after this, as the contents, home and index all hold such positions.
    bool Finish() {
        // Checked first, because the fallback to topic 0 below needs at least one topic.
        if (m_book.topics.empty()) {
            return Fail(LastLine(), "the book has no topics");
        }
        for (const auto& link : m_links) {
            if (!m_book.FindTopic(link.id)) {
                return Fail(link.line,
                            "a link to " + Quoted(link.id) + ", which is no topic of this book");
            }
        }
        for (const auto& entry : m_entries) {
            const auto topic = m_book.TopicIndex(entry.id);
            if (!topic) {
                return Fail(entry.line, "the contents name " + Quoted(entry.id) +
                                            ", which is no topic of this book");
            }
            m_book.contents.push_back({entry.level, *topic});
        }
        // Lines are numbered from 1, so 0 means that [book] gave no home.
        if (m_home.line != 0) {
            const auto home = m_book.TopicIndex(m_home.id);
            if (!home) {
                return Fail(m_home.line,
                            "home is " + Quoted(m_home.id) + ", which is no topic of this book");
            }
            m_book.home = *home;
        } else {
            // Without a home the book opens at its first contents entry, or at its first topic if
            // there are no contents.
            m_book.home = m_book.contents.empty() ? 0 : m_book.contents.front().topic;
        }
        if (m_book.title.empty()) {
            m_book.title = "Help";
        }
        m_book.BuildIndex();
        return true;
    }

    // Views into the caller's text, which must stay alive while the parser runs; what goes into
    // the book is copied.
    std::vector<Line> m_lines;
    // Index of the next line to read, one less than that line's number.
    std::size_t m_at = 0;
    HelpBook m_book;
    HelpBookError m_error;
    std::vector<PendingName> m_links;
    std::vector<PendingEntry> m_entries;
    PendingName m_home;
    bool m_sawBook = false;
    bool m_sawContents = false;
};

HelpBookReader::Result Failed(HelpBookError::Kind kind, const std::string& path,
                              std::string message) {
    return {std::nullopt, HelpBookError{kind, path, 0, std::move(message)}};
}

}  // namespace

std::string HelpBookError::ToString() const {
    // Gives "book.txt:12: message", or "book.txt: message" when the line is 0.
    return file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message;
}

// Words the error as a full sentence. The stored message is left out for a missing file, where the
// sentence already says it all.
std::string HelpBookError::Describe() const {
    switch (kind) {
        case Kind::Missing:
            return "The help file " + file + " was not found.";
        case Kind::Unreadable:
            return "The help file " + file + " cannot be read: " + message + ".";
        case Kind::Malformed:
            break;
    }
    return "The help file " + file + " is damaged or is no help book that this viewer reads " +
           "(line " + std::to_string(line) + ": " + message + ").";
}

// file is not opened; it only labels the book and its errors. The text need not outlive the call.
HelpBookReader::Result HelpBookReader::Read(std::string_view text, const std::string& file) {
    return Parser(text, file).Run();
}

HelpBookReader::Result HelpBookReader::ReadFile(const std::string& path) {
    // Non-blocking, so that a pipe under the name cannot hold the program up at the open.
    const base::OwnedFd<> fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0) {
        // Saved at once, as later calls may overwrite errno.
        const int error = errno;
        // ENOTDIR means that a part of the path is no folder, so the file cannot exist there and
        // counts as missing.
        if (error == ENOENT || error == ENOTDIR) {
            return Failed(HelpBookError::Kind::Missing, path, std::strerror(error));
        }
        return Failed(HelpBookError::Kind::Unreadable, path, std::strerror(error));
    }
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the answers concern the very file
    // that is read below, even if the name is given to another meanwhile.
    if (::fstat(fd.Get(), &st) != 0) {
        return Failed(HelpBookError::Kind::Unreadable, path, std::strerror(errno));
    }
    // Opening a folder for reading succeeds, so it has to be recognised here.
    if (S_ISDIR(st.st_mode)) {
        return Failed(HelpBookError::Kind::Unreadable, path, "it is a folder");
    }
    // A pipe or device that opened without blocking is turned away before the first read.
    if (!S_ISREG(st.st_mode)) {
        return Failed(HelpBookError::Kind::Unreadable, path, "it is not a regular file");
    }
    // Refuses a large file before any of it is read; one of exactly kMaxFileSize is accepted.
    if (static_cast<std::uint64_t>(st.st_size) > kMaxFileSize) {
        return Failed(HelpBookError::Kind::Unreadable, path,
                      "it is larger than 8 MiB, far too large for a help book");
    }
    std::string text;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is simply tried again.
            if (errno == EINTR) {
                continue;
            }
            return Failed(HelpBookError::Kind::Unreadable, path, std::strerror(errno));
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        // Checked after each piece, so the text never exceeds the limit by more than one buffer.
        if (text.size() > kMaxFileSize) {  // it grew while being read
            return Failed(HelpBookError::Kind::Unreadable, path,
                          "it is larger than 8 MiB, far too large for a help book");
        }
    }
    return Read(text, path);
}

}  // namespace nomvex::forms
