/*
 * Looks things up in a help book and builds its keyword index. Topics are searched in order and
 * compared exactly, while window names and keywords are compared after ASCII case folding. The
 * index refers to topics by position, so BuildIndex must run again if topics are added, removed or
 * reordered.
 */
#include "HelpBook.h"

#include "base/NameFolding.h"

#include <algorithm>
#include <map>

namespace nomvex::forms {

const HelpTopic* HelpBook::FindTopic(std::string_view id) const {
    const auto at = TopicIndex(id);
    // Points into the topics vector, so it is valid only until that vector changes.
    return at ? &topics[*at] : nullptr;
}

std::optional<std::size_t> HelpBook::TopicIndex(std::string_view id) const {
    for (std::size_t i = 0; i < topics.size(); ++i) {
        if (topics[i].id == id) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> HelpBook::ContextIndex(std::uint32_t context) const {
    for (std::size_t i = 0; i < topics.size(); ++i) {
        if (topics[i].context == context) {
            return i;
        }
    }
    return std::nullopt;
}

const HelpWindowDefinition* HelpBook::FindWindow(std::string_view name) const {
    const std::string folded = base::FoldAscii(name);
    for (const auto& window : windows) {
        if (base::FoldAscii(window.name) == folded) {
            return &window;
        }
    }
    return nullptr;
}

HelpBook::Search HelpBook::SearchIndex(std::string_view key) const {
    const std::string folded = base::FoldAscii(key);
    Search search;
    for (std::size_t i = 0; i < index.size(); ++i) {
        const std::string keyword = base::FoldAscii(index[i].keyword);
        // An empty key is found at position 0 of every keyword, so all entries match and best is
        // the first one.
        const auto at = keyword.find(folded);
        if (at == std::string::npos) {
            continue;
        }
        search.matches.push_back(i);
        // For the key "print" and the entries Blueprint, Print, Printer, matches holds 0, 1 and 2,
        // while best and exact are both 1.
        if (at == 0 && !search.best) {
            search.best = i;
        }
        if (!folded.empty() && keyword == folded) {
            search.exact = i;
        }
    }
    if (!search.best && !search.matches.empty()) {
        search.best = search.matches.front();
    }
    return search;
}

void HelpBook::BuildIndex() {
    // Keywords that differ only in case are one entry, shown as first written.
    std::map<std::string, HelpIndexEntry> byKey;
    for (std::size_t t = 0; t < topics.size(); ++t) {
        for (const auto& keyword : topics[t].keywords) {
            auto& entry = byKey[base::FoldAscii(keyword)];
            if (entry.keyword.empty()) {
                entry.keyword = keyword;
            }
            // A topic that repeats a keyword, even in another case, is listed once.
            if (std::find(entry.topics.begin(), entry.topics.end(), t) == entry.topics.end()) {
                entry.topics.push_back(t);
            }
        }
    }
    index.clear();
    index.reserve(byKey.size());
    // The map is ordered by folded keyword, which gives the index its sorted order.
    for (auto& [key, entry] : byKey) {
        index.push_back(std::move(entry));
    }
}

}  // namespace nomvex::forms
