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

    virtual ~HelpEngine() = default;
    virtual bool Call(WindowHandle owner, const std::string& file, std::uint32_t command,
                      const Data& data) = 0;
};

}  // namespace nomvex::forms
