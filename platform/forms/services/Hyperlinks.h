#pragma once

#include <string_view>

namespace nomvex::forms {

// Opens a web address in the desktop's browser.
class Hyperlinks {
public:
    virtual ~Hyperlinks() = default;
    virtual void NavigateTo(std::string_view address) = 0;
};

}  // namespace nomvex::forms
