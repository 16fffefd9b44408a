#pragma once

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

    bool MatchesEverything() const { return m_everything; }

private:
    struct Alternative {
        std::string folded;
        // "*" followed by a text without wildcards ("*.jpg"), the usual case, is a test of
        // the name's end.
        bool suffixOnly;
    };
    std::vector<Alternative> m_alternatives;
    bool m_everything = false;
};

}  // namespace nomvex::forms
