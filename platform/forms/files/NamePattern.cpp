#include "NamePattern.h"

#include "base/NameFolding.h"
#include "base/Trim.h"

#include <algorithm>

namespace nomvex::forms {

namespace {

// Length of the character that starts at name[pos]: a whole UTF-8 sequence in a UTF-8 name,
// otherwise one byte.
std::size_t CharLength(std::string_view name, std::size_t pos, bool utf8) {
    return utf8 ? base::Utf8SequenceLength(name[pos]) : 1;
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
        const auto part = base::Trim(text.substr(0, semicolon));
        if (part == "*" || part == "*.*") {
            m_everything = true;
        } else if (!part.empty()) {
            std::string folded = base::FoldName(part);
            const bool suffixOnly = folded.size() > 1 && folded[0] == '*' &&
                                    folded.find_first_of("*?", 1) == std::string::npos;
            const bool ascii = base::IsAscii(folded);
            m_alternatives.push_back({std::move(folded), suffixOnly, suffixOnly && ascii});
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
    for (const auto& [folded, suffixOnly, asciiSuffix] : m_alternatives) {
        if (suffixOnly ? foldedName.ends_with(std::string_view(folded).substr(1))
                       : WildcardMatch(folded, foldedName, utf8)) {
            return true;
        }
    }
    return false;
}

std::optional<bool> NamePattern::QuickMatch(std::string_view name) const {
    if (m_everything) {
        return true;
    }
    for (const auto& alternative : m_alternatives) {
        if (!alternative.asciiSuffix) {
            return std::nullopt;
        }
        const std::string_view suffix = std::string_view(alternative.folded).substr(1);
        if (name.size() < suffix.size()) {
            // Folding never shortens an ASCII name; another name may fold shorter or longer.
            if (base::IsAscii(name)) {
                continue;
            }
            return std::nullopt;
        }
        // The last bytes, when ASCII, are whole characters in any name, UTF-8 or not, and
        // fold to their lower case and nothing else; the fold of the name ends in theirs.
        const std::string_view tail = name.substr(name.size() - suffix.size());
        bool equal = true;
        for (std::size_t i = 0; i < tail.size(); ++i) {
            const auto c = static_cast<unsigned char>(tail[i]);
            if (c >= 0x80) {
                return std::nullopt;
            }
            equal = equal && base::AsciiLower(tail[i]) == suffix[i];
        }
        if (equal) {
            return true;
        }
    }
    return false;
}

}  // namespace nomvex::forms
