// Feeds arbitrary text to the help book reader, and to the macro reader: each must return
// a result, never crash; and a book it returns must hold what the reader promises, since
// the viewer follows its links and contents without checking them again.

#include "platform/forms/helpbook/HelpBookReader.h"
#include "platform/forms/helpbook/HelpMacro.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

using namespace nomvex::forms;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The same bytes are read twice, first as macros and then as a book.
    for (const auto& macro : HelpMacro::Parse(text)) {
        if (macro.name.empty()) {
            __builtin_trap();
        }
        for (const auto& argument : macro.arguments) {
            // The number is not looked at; the call only has to return for whatever argument the
            // parser hands out.
            HelpMacro::ContextNumber(argument);
        }
    }

    const auto result = HelpBookReader::Read(text, "fuzz.hlp");
    if (!result.Ok()) {
        // A refusal has promises to keep too: a line counted from 1 and a message.
        if (result.error.line < 1 || result.error.message.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    const HelpBook& book = *result.book;
    if (book.topics.empty() || book.home >= book.topics.size() || book.title.empty()) {
        __builtin_trap();
    }
    std::set<std::uint32_t> contexts;
    std::set<std::string> ids;
    for (const auto& topic : book.topics) {
        // insert says in its second value whether the entry was new, so a context number or id
        // used by two topics stops here.
        if (!contexts.insert(topic.context).second || !ids.insert(topic.id).second ||
            topic.title.empty()) {
            __builtin_trap();
        }
        for (const auto& block : topic.blocks) {
            for (const auto& span : block.spans) {
                // A link must show some text and lead to a topic of this book; plain text has no
                // target to follow.
                if (span.kind != HelpSpan::Kind::Text &&
                    (span.text.empty() || book.FindTopic(span.target) == nullptr)) {
                    __builtin_trap();
                }
            }
        }
    }
    // Starting at -1 allows only level 0 for the first entry. Later ones may go one level deeper
    // or come back up any number: 0, 1, 2, 0 passes, 0, 2 does not.
    int level = -1;
    for (const auto& entry : book.contents) {
        if (entry.topic >= book.topics.size() || entry.level < 0 || entry.level > level + 1) {
            __builtin_trap();
        }
        level = entry.level;
    }
    for (const auto& entry : book.index) {
        if (entry.keyword.empty() || entry.topics.empty()) {
            __builtin_trap();
        }
        for (const auto topic : entry.topics) {
            if (topic >= book.topics.size()) {
                __builtin_trap();
            }
        }
    }
    // A text shorter than three bytes is taken whole, so the key may be empty.
    const auto search = book.SearchIndex(text.substr(0, 3));
    if (search.best && *search.best >= book.index.size()) {
        __builtin_trap();
    }
    return 0;
}
