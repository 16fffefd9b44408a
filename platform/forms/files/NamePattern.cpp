#include "NamePattern.h"

#include "base/NameFolding.h"

namespace nomvex::forms {

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Length of the character that starts at name[pos]: a whole UTF-8 sequence in a UTF-8 name,
// otherwise one byte.
std::size_t CharLength(std::string_view name, std::size_t pos, bool utf8) {
    if (!utf8) {
        return 1;
    }
    const auto b = static_cast<unsigned char>(name[pos]);
    return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}

// Wildcard match with one point to return to after the latest '*': linear for the usual
// patterns and never worse than name length times pattern length.
bool WildcardMatch(std::string_view pattern, std::string_view name, bool utf8) {
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharLength(name, n, utf8);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            starN += CharLength(name, starN, utf8);
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

NamePattern::NamePattern(std::string_view text) {
    while (true) {
        const auto semicolon = text.find(';');
        const auto part = Trim(text.substr(0, semicolon));
        if (part == "*" || part == "*.*") {
            m_everything = true;
        } else if (!part.empty()) {
            std::string folded = base::FoldName(part);
            const bool suffixOnly = folded.size() > 1 && folded[0] == '*' &&
                                    folded.find_first_of("*?", 1) == std::string::npos;
            m_alternatives.push_back({std::move(folded), suffixOnly});
        }
        if (semicolon == std::string_view::npos) {
            break;
        }
        text.remove_prefix(semicolon + 1);
    }
    if (m_alternatives.empty()) {
        m_everything = true;
    }
}

bool NamePattern::Matches(std::string_view name) const {
    return m_everything || MatchesFolded(base::FoldName(name), base::IsValidUtf8(name));
}

bool NamePattern::MatchesFolded(std::string_view foldedName, bool utf8) const {
    if (m_everything) {
        return true;
    }
    for (const auto& [folded, suffixOnly] : m_alternatives) {
        if (suffixOnly ? foldedName.ends_with(std::string_view(folded).substr(1))
                       : WildcardMatch(folded, foldedName, utf8)) {
            return true;
        }
    }
    return false;
}

}  // namespace nomvex::forms
