#pragma once

#include "WindowHandle.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace nomvex::forms {

// The help engine takes commands in the form of the Windows one: an owner window, the help
// file (with ">window" after it to name a help window), a command number and its data,
// which is a number, a text, or a record of bytes.
class HelpEngine {
public:
    using Data = std::variant<std::uint32_t, std::string, std::vector<std::uint8_t>>;

    // The command numbers, as the Windows engine numbers them.
    static constexpr std::uint32_t kContext = 1;       // a number: the topic's context
    static constexpr std::uint32_t kQuit = 2;          // closes every help window
    static constexpr std::uint32_t kContents = 3;      // 0
    static constexpr std::uint32_t kHelpOnHelp = 4;    // 0: how to use help itself
    static constexpr std::uint32_t kContextPopup = 8;  // a number: the topic, in a pop-up
    static constexpr std::uint32_t kFinder = 11;       // 0: contents and index
    static constexpr std::uint32_t kCommand = 258;     // a text: macros
    static constexpr std::uint32_t kPartialKey = 261;  // a text: the index, searched
    static constexpr std::uint32_t kSetWinPos = 515;   // a record: a window's placement

    virtual ~HelpEngine() = default;
    // False when the command is not one the engine knows, its data is not of the command's
    // kind, or the help could not be shown.
    virtual bool Call(WindowHandle owner, const std::string& file, std::uint32_t command,
                      const Data& data) = 0;
};

}  // namespace nomvex::forms
