/*
 * Turns the text of a macro call, or of several, into names with argument lists, and reads context
 * numbers from text. HelpMacro::Parse hands the text to a MacroScanner, which walks it once from
 * left to right, and its methods share one position that only moves forward. Each reading step
 * leaves that position just behind what it took, so the next step goes on from there. A false
 * result passes up from argument to macro to list, where it ends the scan and the macros already
 * finished are returned. The text must outlive the scan, as the scanner holds only a view of it.
 */
#include "HelpMacro.h"

#include "HelpBook.h"
#include "base/NameFolding.h"

namespace nomvex::forms {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsNameChar(char c, bool first) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    return letter || (!first && c >= '0' && c <= '9');
}

class MacroScanner {
public:
    explicit MacroScanner(std::string_view text) : m_text(text) {}

    std::vector<HelpMacro> All() {
        std::vector<HelpMacro> macros;
        while (true) {
            SkipSpaces();
            // Separators are skipped in runs, so leading, doubled or trailing ones yield no empty
            // macro: ";;A();" gives just A.
            while (m_at < m_text.size() && (m_text[m_at] == ';' || m_text[m_at] == ':')) {
                ++m_at;
                SkipSpaces();
            }
            if (m_at >= m_text.size()) {
                return macros;
            }
            HelpMacro macro;
            // A macro that fails halfway is dropped whole, with the arguments it had already
            // gathered.
            if (!ReadMacro(macro)) {
                return macros;
            }
            macros.push_back(std::move(macro));
        }
    }

private:
    void SkipSpaces() {
        while (m_at < m_text.size() && IsSpace(m_text[m_at])) {
            ++m_at;
        }
    }

    // The caller must have checked that m_at is inside the text, since the first character is read
    // without a test.
    bool ReadMacro(HelpMacro& macro) {
        if (!IsNameChar(m_text[m_at], true)) {
            return false;
        }
        while (m_at < m_text.size() && IsNameChar(m_text[m_at], false)) {
            macro.name += m_text[m_at++];
        }
        SkipSpaces();
        // Parentheses may be left out: a bare name counts as a macro without arguments if the text
        // ends or a separator follows. In "Foo bar" the b after the space makes it malformed.
        if (m_at >= m_text.size() || m_text[m_at] != '(') {
            return m_at >= m_text.size() || m_text[m_at] == ';' || m_text[m_at] == ':';
        }
        ++m_at;
        SkipSpaces();
        // The empty list is accepted only here, straight after the opening parenthesis. In "A(x,)"
        // the loop below asks for another argument after the comma, finds none and fails.
        if (m_at < m_text.size() && m_text[m_at] == ')') {
            ++m_at;
            return true;
        }
        while (true) {
            std::string argument;
            if (!ReadArgument(argument)) {
                return false;
            }
            macro.arguments.push_back(std::move(argument));
            SkipSpaces();
            if (m_at >= m_text.size()) {
                return false;
            }
            if (m_text[m_at] == ')') {
                ++m_at;
                return true;
            }
            if (m_text[m_at] != ',') {
                return false;
            }
            ++m_at;
        }
    }

    bool ReadArgument(std::string& argument) {
        SkipSpaces();
        if (m_at >= m_text.size()) {
            return false;
        }
        const char open = m_text[m_at];
        if (open == '"') {
            for (++m_at; m_at < m_text.size(); ++m_at) {
                const char c = m_text[m_at];
                // A backslash gives the next character literally, whichever it is, so an escaped
                // quote does not end the argument.
                if (c == '\\' && m_at + 1 < m_text.size()) {
                    argument += m_text[++m_at];
                } else if (c == '"') {
                    ++m_at;
                    return true;
                } else {
                    argument += c;
                }
            }
            return false;
        }
        if (open == '`') {
            int depth = 1;
            for (++m_at; m_at < m_text.size(); ++m_at) {
                const char c = m_text[m_at];
                // Opening and closing marks differ here, so nesting can be counted. For `a `b' c'
                // the depth runs 1, 2, 1, 0 and the argument is a `b' c: inner marks are kept,
                // while the outermost closing one returns before it is appended.
                depth += c == '`' ? 1 : c == '\'' ? -1 : 0;
                if (depth == 0) {
                    ++m_at;
                    return true;
                }
                argument += c;
            }
            return false;
        }
        const std::size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != ',' && m_text[m_at] != ')') {
            ++m_at;
        }
        std::string_view bare = m_text.substr(start, m_at - start);
        while (!bare.empty() && IsSpace(bare.back())) {
            bare.remove_suffix(1);
        }
        argument = bare;
        // An unquoted argument may not be empty, whereas "" in quotes is a valid empty one.
        return !argument.empty();
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

}  // namespace

bool HelpMacro::Is(std::string_view macroName) const {
    return base::FoldAscii(name) == base::FoldAscii(macroName);
}

std::vector<HelpMacro> HelpMacro::Parse(std::string_view text) {
    return MacroScanner(text).All();
}

std::optional<std::uint32_t> HelpMacro::ContextNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    unsigned base = 10;
    // Hexadecimal needs at least one digit after the prefix and no minus sign. "0x" and "-0x10"
    // are read as decimal instead and fail at the x.
    if (!negative && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Ten digits at most, leading zeros included, keep the sum far inside 64 bits (16 to the 10th
    // is 2 to the 40th), so the loop needs no overflow test.
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * base + digit;
    }
    const std::uint64_t limit = negative ? (std::uint64_t{1} << 31) : UINT32_MAX;
    if (value > limit) {
        return std::nullopt;
    }
    // Subtracting from 2 to the 32nd gives the two's complement pattern: "-1" becomes 4294967295,
    // and "-0" wraps to 0 in the cast.
    return static_cast<std::uint32_t>(negative ? (std::uint64_t{1} << 32) - value : value);
}

}  // namespace nomvex::forms
