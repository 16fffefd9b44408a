#include "AccessKey.h"

#include "base/NameFolding.h"

namespace nomvex::controls {

namespace {

// The caption's character that starts at byte pos, lower-cased; a UTF-8 character is taken
// whole.
std::string LowerCharacterAt(std::string_view caption, std::size_t pos) {
    const std::size_t length =
        std::min(base::Utf8SequenceLength(caption[pos]), caption.size() - pos);
    const std::string_view character = caption.substr(pos, length);
    // Simple case folding is lower case for every letter a key can carry.
    return base::FoldName(character);
}

}  // namespace

std::string AccessKeyOf(std::string_view caption) {
    if (caption.size() <= 1) {
        return {};
    }
    const std::size_t p = caption.find('&');
    if (p == std::string_view::npos || p == caption.size() - 1) {
        return {};
    }
    if (caption[p + 1] != '&') {
        return LowerCharacterAt(caption, p + 1);
    }
    const std::size_t q = caption.find('&', p + 2);
    if (q == std::string_view::npos) {
        return {};
    }
    if (q + 1 >= caption.size()) {
        return {};  // an '&' in the last place: no key
    }
    if (caption[q + 1] != '&') {
        return LowerCharacterAt(caption, q + 1);
    }
    return {};
}

std::string CaptionText(std::string_view caption) {
    std::string text;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;  // "&x" shows x, "&&" shows one '&'
        }
        text.push_back(caption[i]);
    }
    return text;
}

}  // namespace nomvex::controls
