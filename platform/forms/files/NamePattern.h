#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::forms {

// A file-name pattern as a file list takes it: one or more wildcard patterns separated by
// ';' ("*.jpg;*.png"), spaces around each ignored. '*' matches any run of characters, '?'
// exactly one, and letters match without regard to case. "*.*" matches every name, with or
// without a dot, and a pattern with nothing in it matches every name.
class NamePattern {
public:
    explicit NamePattern(std::string_view text = {});

    bool Matches(std::string_view name) const;
    // The same for a name already folded with FoldName; utf8 says whether the name was valid
    // UTF-8, which decides whether '?' takes a character or a byte.
    bool MatchesFolded(std::string_view foldedName, bool utf8) const;

    // The answer for a name as it is, when one can be had without folding it: for the usual
    // patterns, "*" followed by plain ASCII ("*.jpg"), and a name that ends in ASCII. Empty
    // when the name has to be folded and given to MatchesFolded. A file list looks at every
    // name of a folder, most of which do not match.
    std::optional<bool> QuickMatch(std::string_view name) const;

    bool MatchesEverything() const { return m_everything; }

private:
    struct Alternative {
        std::string folded;
        // "*" followed by a text without wildcards ("*.jpg"), the usual case, is a test of
        // the name's end.
        bool suffixOnly;
        bool asciiSuffix;  // and that text is ASCII
    };
    std::vector<Alternative> m_alternatives;
    bool m_everything = false;
};

}  // namespace nomvex::forms
