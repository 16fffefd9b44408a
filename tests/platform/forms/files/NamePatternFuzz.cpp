// Feeds arbitrary bytes to the name folding and the pattern matcher. The input is a pattern
// and a name separated by the first newline.

#include "base/NameFolding.h"
#include "platform/forms/files/NamePattern.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace nomvex::base;
using namespace nomvex::forms;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    const std::string_view pattern = input.substr(0, newline);
    const std::string_view name =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    const std::string folded = FoldName(name);
    // Folding keeps UTF-8 valid and is stable: a folded name folds to itself.
    if (IsValidUtf8(name) != IsValidUtf8(folded) || FoldName(folded) != folded) {
        __builtin_trap();
    }
    const NamePattern compiled(pattern);
    const bool matches = compiled.Matches(name);
    // A name matches a pattern without wildcards that is the name itself in other case.
    if (!name.empty() && name.find_first_of("*?; ") == std::string_view::npos &&
        !NamePattern(folded).Matches(name)) {
        __builtin_trap();
    }
    // The quick answer, where there is one, is the answer.
    if (const auto quick = compiled.QuickMatch(name); quick && *quick != matches) {
        __builtin_trap();
    }
    if (NamePattern("*").Matches(name) != true || (compiled.MatchesEverything() && !matches)) {
        __builtin_trap();
    }
    return 0;
}
