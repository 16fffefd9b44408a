#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::forms {

// A help macro as the program hands it to the help engine: a name and its arguments in
// parentheses, several macros separated by ';' or ':'.
//
//   JumpContext(`NOMVEX.HLP>HlpWnd02', 64000); CloseWindow("main")
struct HelpMacro {
    std::string name;
    // Quoted arguments without their quotes ("..." with \" and \\, or `...' which may nest);
    // others as written, spaces around them removed.
    std::vector<std::string> arguments;

    // Names compare without regard to case, as the engine's do.
    bool Is(std::string_view macroName) const;

    // Every macro up to the first one that is not well formed, which ends the list.
    static std::vector<HelpMacro> Parse(std::string_view text);

    // A context number as a macro gives it: decimal, negative (taken as its 32-bit pattern,
    // as the engine's numbers are), or hexadecimal after 0x.
    static std::optional<std::uint32_t> ContextNumber(std::string_view text);
};

}  // namespace nomvex::forms
