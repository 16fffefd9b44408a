/*
 * Reads the text of a window description into a tree of controls and settings, and writes settings
 * back in the same syntax. The parser is a recursive descent over one current token: Next skips
 * blanks and comments and fills the token, and the grammar methods test it and move on. A method
 * that fails returns false after Error has stored a message and line, and Window turns that into
 * the result. Keys, kinds and containers are accepted as any word, without a check that they
 * exist. In writing, WriteSettings and ValueWriter call each other to descend into nested groups.
 */
#include "DescriptionSyntax.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace nomvex::forms {

namespace {

// Hex is apart from Integer because it becomes a colour. End is a token like the others, so
// running out of text is no lexical error and each grammar method decides what it means.
enum class TokenKind { Word, Text, Integer, Decimal, Hex, Symbol, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // a word, the decoded text, a number's digits, the symbol
    int line = 1;
};

constexpr int kMaxDepth = 16;  // groups inside groups; deeper is surely a mistake

// Plain ASCII ranges instead of isalpha, whose answer depends on the locale.
bool IsWordStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
// '-' and '.' may continue a word but not begin one, so tab-index is a single word.
bool IsWordChar(char c) {
    return IsWordStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Good for one pass over one text. It keeps a view of the text and a reference to the file name,
// so both must outlive it; the tree it returns holds its own strings.
class Parser {
public:
    Parser(std::string_view text, const std::string& file) : m_text(text), m_file(file) {}

    Result<SyntaxWindow> Window() {
        SyntaxWindow window;
        if (!Next() || !ExpectWord("window")) {
            return Fail();
        }
        // Taken before Name replaces the token, so this is the line of the word window itself.
        window.line = m_token.line;
        if (!Name(window.name) || !Expect("{")) {
            return Fail();
        }
        while (true) {
            if (!Next()) {
                return Fail();
            }
            if (IsSymbol("}")) {
                break;
            }
            if (m_token.kind == TokenKind::End) {
                Error("the window is not closed with '}'");
                return Fail();
            }
            // Tested before settings, so control cannot be the key of a window setting. Controls
            // and settings may be mixed; each list keeps the order of the text.
            if (m_token.kind == TokenKind::Word && m_token.text == "control") {
                SyntaxControl control;
                if (!Control(control)) {
                    return Fail();
                }
                window.controls.push_back(std::move(control));
            } else if (!SettingHere(window.settings, 1)) {
                return Fail();
            }
        }
        // Reads once more past the closing brace, so a second window or stray text is refused
        // while trailing blanks and comments pass.
        if (!Next()) {
            return Fail();
        }
        if (m_token.kind != TokenKind::End) {
            Error("nothing may follow the window's closing brace");
            return Fail();
        }
        return window;
    }

private:
    DescriptionError Fail() { return m_error; }

    // Keeps the first message, and returns false so that callers can report and fail in one
    // statement. The line is the current token's, which is why the token's line must be right
    // before this is called.
    bool Error(std::string message) {
        if (m_error.message.empty()) {
            m_error = {m_file, m_token.line, std::move(message)};
        }
        return false;
    }

    bool IsSymbol(std::string_view symbol) const {
        return m_token.kind == TokenKind::Symbol && m_token.text == symbol;
    }

    // Reads a token and then tests it, unlike ExpectWord, which tests the one already read. If
    // reading fails, Next has stored its own message.
    bool Expect(std::string_view symbol) {
        if (!Next()) {
            return false;
        }
        return IsSymbol(symbol) || Error("expected '" + std::string(symbol) + "' here");
    }

    bool ExpectWord(std::string_view word) {
        return (m_token.kind == TokenKind::Word && m_token.text == word) ||
               Error("expected '" + std::string(word) + "' here");
    }

    // Any word will do, even one with a meaning elsewhere: "control in : label" describes a
    // control named in.
    bool Name(std::string& name) {
        if (!Next()) {
            return false;
        }
        if (m_token.kind != TokenKind::Word) {
            return Error("expected a name here");
        }
        name = m_token.text;
        return true;
    }

    // control NAME : KIND [in CONTAINER] { settings }
    bool Control(SyntaxControl& control) {
        control.line = m_token.line;
        // The last Next leaves either in or the opening brace as the current token, which the two
        // tests below rely on.
        if (!Name(control.name) || !Expect(":") || !Name(control.kind) || !Next()) {
            return false;
        }
        if (m_token.kind == TokenKind::Word && m_token.text == "in") {
            if (!Name(control.container) || !Next()) {
                return false;
            }
        }
        if (!IsSymbol("{")) {
            return Error("expected '{' to open the settings of " + control.name);
        }
        return GroupBody(control.body, 1);
    }

    // After '{': settings up to the matching '}'.
    bool GroupBody(Group& group, int depth) {
        // The braces of a control or of the window count as level 1. Fifteen groups can therefore
        // stand one inside another within them; a sixteenth would be level 17 and is refused. The
        // limit also bounds the recursion between GroupBody and SettingHere.
        if (depth > kMaxDepth) {
            return Error("groups are nested too deeply");
        }
        while (true) {
            if (!Next()) {
                return false;
            }
            if (IsSymbol("}")) {
                return true;
            }
            if (m_token.kind == TokenKind::End) {
                return Error("the group is not closed with '}'");
            }
            if (m_token.kind == TokenKind::Word && m_token.text == "control") {
                return Error(
                    "a control is described at the window's level; use 'in' for its container");
            }
            if (!SettingHere(group, depth)) {
                return false;
            }
        }
    }

    // KEY = values | KEY { settings }, with the key the current token.
    bool SettingHere(Group& group, int depth) {
        if (m_token.kind != TokenKind::Word) {
            return Error("expected a setting's name here");
        }
        // The key and its line are saved here because the next read overwrites the token.
        Setting setting{m_token.text, {}, m_token.line};
        if (!Next()) {
            return false;
        }
        if (IsSymbol("{")) {
            Group nested;
            if (!GroupBody(nested, depth + 1)) {
                return false;
            }
            setting.value = std::move(nested);
        } else if (IsSymbol("=")) {
            if (!Values(setting)) {
                return false;
            }
        } else {
            return Error("expected '=' or '{' after " + setting.key);
        }
        // A key that stands twice is added twice, in order, neither merged nor refused; repeating
        // keys such as a toolbar's button depend on this.
        group.settings.push_back(std::move(setting));
        return true;
    }

    // One value, or a list of integers or of texts separated by commas. Leaves the token
    // after the list unread.
    bool Values(Setting& setting) {
        std::vector<Value> values;
        // A comma promises another value, so a trailing one fails in OneValue on whatever token
        // follows.
        do {
            Value value;
            if (!Next() || !OneValue(value)) {
                return false;
            }
            values.push_back(std::move(value));
        } while (PeekSymbol(','));
        // One value stays a plain value and is not made a list of one: "5" gives the integer 5,
        // "4800, 3600" the list {4800, 3600}.
        if (values.size() == 1) {
            setting.value = std::move(values.front());
            return true;
        }
        // The first value decides the kind of list and the rest must match it, so 1, "a" is
        // refused.
        if (std::holds_alternative<std::int32_t>(values.front())) {
            IntList list;
            for (const auto& v : values) {
                if (!std::holds_alternative<std::int32_t>(v)) {
                    return Error("a list holds integers or texts, one kind only");
                }
                list.push_back(std::get<std::int32_t>(v));
            }
            setting.value = std::move(list);
            return true;
        }
        if (std::holds_alternative<std::string>(values.front())) {
            TextList list;
            for (auto& v : values) {
                if (!std::holds_alternative<std::string>(v)) {
                    return Error("a list holds integers or texts, one kind only");
                }
                list.push_back(std::move(std::get<std::string>(v)));
            }
            setting.value = std::move(list);
            return true;
        }
        return Error("only integers and texts can make a list");
    }

    // Converts the current token; picture is the one form that reads a second token.
    bool OneValue(Value& value) {
        switch (m_token.kind) {
            case TokenKind::Text:
                value = m_token.text;
                return true;
            case TokenKind::Integer: {
                std::int32_t n = 0;
                const auto [end, ec] = std::from_chars(
                    m_token.text.data(), m_token.text.data() + m_token.text.size(), n);
                // The error code catches overflow and the end pointer catches leftover characters:
                // 2147483647 passes, 2147483648 does not.
                if (ec != std::errc() || end != m_token.text.data() + m_token.text.size()) {
                    return Error("the integer " + m_token.text + " does not fit in 32 bits");
                }
                value = n;
                return true;
            }
            case TokenKind::Decimal: {
                // from_chars, not strtod: the program runs in the user's locale, where the
                // decimal point may be a comma.
                double d = 0;
                const char* end = m_token.text.data() + m_token.text.size();
                const auto [stop, ec] = std::from_chars(m_token.text.data(), end, d);
                if (ec != std::errc() || stop != end) {
                    return Error("the number " + m_token.text + " is out of range");
                }
                value = d;
                return true;
            }
            case TokenKind::Hex: {
                std::uint32_t n = 0;
                // Steps over "0x", since from_chars accepts no prefix in base 16.
                const char* digits = m_token.text.data() + 2;
                const char* end = m_token.text.data() + m_token.text.size();
                const auto [stop, ec] = std::from_chars(digits, end, n, 16);
                // The limit is on the value, not on the number of digits: 0x000000001 is 1, while
                // 0x1FFFFFFFF is refused.
                if (ec != std::errc() || stop != end) {
                    return Error("the colour " + m_token.text + " does not fit in 32 bits");
                }
                value = ColorValue{n};
                return true;
            }
            case TokenKind::Word:
                if (m_token.text == "true" || m_token.text == "false") {
                    value = m_token.text == "true";
                    return true;
                }
                if (m_token.text == "picture") {
                    if (!Next()) {
                        return false;
                    }
                    if (m_token.kind != TokenKind::Text) {
                        return Error("picture needs its path in quotes");
                    }
                    value = PicturePath{m_token.text};
                    return true;
                }
                return Error("'" + m_token.text + "' is not a value; texts go in quotes");
            default:
                return Error("expected a value here");
        }
    }

    // Consumes the next token if it is that symbol; otherwise keeps it for the next read.
    bool PeekSymbol(char symbol) {
        // Looks at the text and leaves m_token alone, so after the last value the token is still
        // that value. Skipping blanks first does no harm, as Next would skip them too, and it lets
        // a list run over several lines.
        SkipSpaceAndComments();
        if (m_pos < m_text.size() && m_text[m_pos] == symbol) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // The one place where lines are counted. That is enough because no token contains a raw line
    // break. A comment stops before its line break, which the outer loop then counts.
    void SkipSpaceAndComments() {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++m_pos;
            } else if (c == '#') {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n') {
                    ++m_pos;
                }
            } else {
                break;
            }
        }
    }

    // Reads the next token into m_token; false on a lexical error.
    bool Next() {
        SkipSpaceAndComments();
        // Set before anything can fail, so that an error carries this line; at the end of the text
        // it simply stays as the End token.
        m_token = Token{TokenKind::End, {}, m_line};
        if (m_pos >= m_text.size()) {
            return true;
        }
        const char c = m_text[m_pos];
        if (c == '{' || c == '}' || c == '=' || c == ',' || c == ':') {
            m_token = {TokenKind::Symbol, std::string(1, c), m_line};
            ++m_pos;
            return true;
        }
        if (c == '"') {
            return TextToken();
        }
        // A minus belongs to a number only with a digit right after it; "- 5" ends in the
        // unexpected-character error.
        if (IsDigit(c) || (c == '-' && m_pos + 1 < m_text.size() && IsDigit(m_text[m_pos + 1]))) {
            return NumberToken();
        }
        if (IsWordStart(c)) {
            const std::size_t start = m_pos;
            while (m_pos < m_text.size() && IsWordChar(m_text[m_pos])) {
                ++m_pos;
            }
            m_token = {TokenKind::Word, std::string(m_text.substr(start, m_pos - start)), m_line};
            return true;
        }
        if (c == '\0') {
            return Error("the description holds a NUL byte");
        }
        return Error(std::string("unexpected character '") + c + "'");
    }

    // Keeps the digits as spelled and leaves conversion and range to OneValue. A sign rules out
    // the hexadecimal form: "-0x10" reads as -0 and then fails on the x.
    bool NumberToken() {
        const std::size_t start = m_pos;
        if (m_text.substr(m_pos, 2) == "0x" || m_text.substr(m_pos, 2) == "0X") {
            m_pos += 2;
            while (m_pos < m_text.size() && IsHexDigit(m_text[m_pos])) {
                ++m_pos;
            }
            if (m_pos == start + 2) {
                return Error("a colour needs hexadecimal digits after 0x");
            }
            if (m_pos < m_text.size() && IsWordChar(m_text[m_pos])) {
                return Error("a colour runs into other characters");
            }
            m_token = {TokenKind::Hex, std::string(m_text.substr(start, m_pos - start)), m_line};
            return true;
        }
        if (m_text[m_pos] == '-') {
            ++m_pos;
        }
        while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) {
            ++m_pos;
        }
        TokenKind kind = TokenKind::Integer;
        // The point counts only with a digit after it. "1.5" becomes a decimal, whereas "1." stops
        // after the 1 and is refused below, because '.' is a word character.
        if (m_pos + 1 < m_text.size() && m_text[m_pos] == '.' && IsDigit(m_text[m_pos + 1])) {
            kind = TokenKind::Decimal;
            ++m_pos;
            while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) {
                ++m_pos;
            }
        }
        // Without this test "12px" would split into the number 12 and a word px, which would then
        // be taken for the next setting's key.
        if (m_pos < m_text.size() && IsWordChar(m_text[m_pos])) {
            return Error("a number runs into other characters");
        }
        m_token = {kind, std::string(m_text.substr(start, m_pos - start)), m_line};
        return true;
    }

    // Decodes escapes while reading, so the token holds the real characters. Bytes outside ASCII
    // pass through unchanged.
    bool TextToken() {
        const int line = m_line;
        std::string text;
        ++m_pos;  // the opening quote
        while (true) {
            if (m_pos >= m_text.size() || m_text[m_pos] == '\n') {
                m_token.line = line;
                return Error("the text is not closed with '\"' on its line");
            }
            const char c = m_text[m_pos++];
            if (c == '"') {
                break;
            }
            if (c == '\0') {
                return Error("the description holds a NUL byte");
            }
            if (c != '\\') {
                text.push_back(c);
                continue;
            }
            // Needed before the read below, which would otherwise go past the end of the text.
            if (m_pos >= m_text.size()) {
                return Error("the text ends in a lone backslash");
            }
            const char e = m_text[m_pos++];
            switch (e) {
                case '"':
                    text.push_back('"');
                    break;
                case '\\':
                    text.push_back('\\');
                    break;
                case 'n':
                    text.push_back('\n');
                    break;
                case 'r':
                    text.push_back('\r');
                    break;
                case 't':
                    text.push_back('\t');
                    break;
                case 'x': {
                    // The length is tested first, so that both digits can be looked at.
                    if (m_pos + 2 > m_text.size() || !IsHexDigit(m_text[m_pos]) ||
                        !IsHexDigit(m_text[m_pos + 1])) {
                        return Error("\\x needs two hexadecimal digits");
                    }
                    // Takes exactly two digits, already checked, so stoi cannot throw: "\x41B" is
                    // 'A' followed by 'B'.
                    const int byte = std::stoi(std::string(m_text.substr(m_pos, 2)), nullptr, 16);
                    if (byte == 0) {
                        return Error("a text cannot hold a NUL character");
                    }
                    text.push_back(static_cast<char>(byte));
                    m_pos += 2;
                    break;
                }
                default:
                    return Error(std::string("unknown escape \\") + e);
            }
        }
        m_token = {TokenKind::Text, std::move(text), line};
        return true;
    }

    std::string_view m_text;
    const std::string& m_file;
    // The first byte not yet read; m_line is the line it stands on.
    std::size_t m_pos = 0;
    int m_line = 1;
    Token m_token;
    // An empty message means that nothing has failed so far.
    DescriptionError m_error;
};

// The counterpart of TextToken: it escapes quotes, backslashes and control characters, so that the
// written text stays on one line.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: bytes from 0x80 up would be negative,
                // hence below 0x20, and would be escaped. As it is they go out unchanged, while
                // 0x1B becomes \x1B.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    static constexpr char hex[] = "0123456789ABCDEF";
                    out += "\\x";
                    out += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
                    out += hex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string Format(double d) {
    // The shortest text that reads back as the same double, in plain digits (the syntax has
    // no exponent) and always with a decimal point, so that it reads back as a number and
    // not an integer. Infinity and NaN are no values a description can hold.
    assert(std::isfinite(d));
    // The longest finite double in plain digits: a sign, "0." and 324 digits for the
    // smallest, a sign and 309 digits for the largest.
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed);
    assert(ec == std::errc());
    std::string text(buffer, end);
    // 12.0 comes out of to_chars as "12" and becomes "12.0"; 0.5 already has its point.
    if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

// One overload for each kind of value, picked by std::visit. indent is the level of the setting
// whose value is written, and only a group makes use of it.
struct ValueWriter {
    int indent;
    std::string operator()(const std::string& text) const { return Quote(text); }
    std::string operator()(std::int32_t n) const { return std::to_string(n); }
    std::string operator()(double d) const { return Format(d); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(const ColorValue& c) const {
        char buffer[16];
        // Padded to eight digits, so 255 gives 0x000000FF; with the closing NUL that takes 11 of
        // the 16 bytes.
        std::snprintf(buffer, sizeof buffer, "0x%08X", c.value);
        return buffer;
    }
    std::string operator()(const PicturePath& p) const { return "picture " + Quote(p.path); }
    // A list of one is written like a plain value and reads back as one, since the syntax has no
    // mark for it.
    std::string operator()(const IntList& list) const {
        std::string out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            out += (i ? ", " : "") + std::to_string(list[i]);
        }
        return out;
    }
    std::string operator()(const TextList& list) const {
        std::string out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            out += (i ? ", " : "") + Quote(list[i]);
        }
        return out;
    }
    // The inner settings go one level deeper and the brace returns to the setting's own level:
    // with indent 1, they start at column 8 and the brace at column 4, counting from 0.
    std::string operator()(const Group& group) const {
        return "{\n" + WriteSettings(group, indent + 1) + std::string(4 * indent, ' ') + "}";
    }
};

}  // namespace

Result<SyntaxWindow> ParseDescriptionSyntax(std::string_view text, const std::string& file) {
    return Parser(text, file).Window();
}

// Each level is four blanks and each setting ends in a line break. The surrounding braces are left
// to the caller, and a group without settings gives an empty string.
std::string WriteSettings(const Group& group, int indent) {
    std::string out;
    for (const auto& setting : group.settings) {
        out += std::string(4 * indent, ' ') + setting.key;
        // Matches what SettingHere accepts: a group follows its key directly, any other value
        // follows '='.
        const bool nested = std::holds_alternative<Group>(setting.value);
        out += nested ? " " : " = ";
        out += std::visit(ValueWriter{indent}, setting.value);
        out += "\n";
    }
    return out;
}

}  // namespace nomvex::forms
