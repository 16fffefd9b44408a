#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::forms {

// A run of a topic's text: plain, or a link to another topic of the same book, shown in the
// window the link is in (a jump) or in a small window over it (a pop-up).
struct HelpSpan {
    enum class Kind { Text, Jump, Popup };
    Kind kind = Kind::Text;
    std::string text;
    std::string target;  // the topic's id, for links

    friend bool operator==(const HelpSpan&, const HelpSpan&) = default;
};

// A paragraph, an item of a list, or lines shown as written in a fixed-width face.
struct HelpBlock {
    enum class Kind { Paragraph, ListItem, Verbatim };
    Kind kind = Kind::Paragraph;
    std::vector<HelpSpan> spans;  // a verbatim block: one text span, its lines joined by '\n'

    friend bool operator==(const HelpBlock&, const HelpBlock&) = default;
};

struct HelpTopic {
    std::string id;
    std::uint32_t context = 0;
    std::string title;
    std::vector<std::string> keywords;
    std::vector<HelpBlock> blocks;
    int line = 0;  // of its section, for messages
};

// Positions and sizes in 1024ths of the screen, as the help engine places its windows.
struct HelpWindowPlace {
    int x = 0;
    int y = 0;
    int dx = 0;
    int dy = 0;
    friend bool operator==(const HelpWindowPlace&, const HelpWindowPlace&) = default;
};

// A window the book names, for topics that the program asks to see in it ("file>name").
struct HelpWindowDefinition {
    std::string name;
    std::string caption;  // empty: the book's title
    std::optional<HelpWindowPlace> place;
    bool maximized = false;
};

struct HelpContentsEntry {
    int level = 0;  // 0 at the top; a level is at most one deeper than the entry before
    std::size_t topic = 0;
};

// One keyword of the index and the topics that list it, in the book's order.
struct HelpIndexEntry {
    std::string keyword;
    std::vector<std::size_t> topics;
};

// A help book as read and checked: every topic has a unique id and context number, and
// every link, contents entry and the home topic name a topic of the book, which has at least
// one.
struct HelpBook {
    std::string file;
    std::string title;
    std::size_t home = 0;
    std::vector<HelpTopic> topics;
    std::vector<HelpWindowDefinition> windows;
    std::vector<HelpContentsEntry> contents;
    std::vector<HelpIndexEntry> index;  // sorted by keyword, case ignored

    const HelpTopic* FindTopic(std::string_view id) const;
    std::optional<std::size_t> TopicIndex(std::string_view id) const;
    std::optional<std::size_t> ContextIndex(std::uint32_t context) const;
    // Window names are matched without regard to case.
    const HelpWindowDefinition* FindWindow(std::string_view name) const;

    // The index entries whose keyword holds the key, case ignored; all of them for an empty
    // key. best is the entry to select: the first that starts with the key, else the first
    // match.
    struct Search {
        std::vector<std::size_t> matches;
        std::optional<std::size_t> best;
        // An entry whose keyword is the key itself, case ignored.
        std::optional<std::size_t> exact;
    };
    Search SearchIndex(std::string_view key) const;

    // Builds the index from the topics' keywords.
    void BuildIndex();
};

}  // namespace nomvex::forms
