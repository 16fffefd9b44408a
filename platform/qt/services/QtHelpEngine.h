#pragma once

#include "platform/forms/services/HelpEngine.h"

namespace nomvex::qtui {

// The help engine until the help viewer exists: it takes every command and does nothing,
// and says so by returning false, as the Windows engine does when it cannot show help.
class QtHelpEngine final : public forms::HelpEngine {
public:
    bool Call(forms::WindowHandle, const std::string&, std::uint32_t, const Data&) override {
        return false;
    }
};

}  // namespace nomvex::qtui
