#pragma once

#include "platform/forms/services/Hyperlinks.h"

namespace nomvex::qtui {

// Opens an address with the desktop's browser (QDesktopServices). An address without a
// scheme is read as the user would type it into a browser ("example.com" is a web address).
class QtHyperlinks final : public forms::Hyperlinks {
public:
    void NavigateTo(std::string_view address) override;
};

}  // namespace nomvex::qtui
