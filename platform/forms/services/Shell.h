#pragma once

#include "WindowHandle.h"

#include <string>
#include <string_view>

namespace nomvex::forms {

// The desktop's "open": a web address, a mail address or a document, with the program the
// desktop associates with it. Results follow Windows: above 32 is success; 2 (the file was
// not found) and 31 (nothing is associated with it) are failures; 0 means the call could not
// be made at all. lastError is the system error code the call left, 0 for none.
class Shell {
public:
    struct Result {
        int code = 0;
        int lastError = 0;
    };
    static constexpr int kSucceeded = 42;
    static constexpr int kFileNotFound = 2;
    static constexpr int kNoAssociation = 31;

    virtual ~Shell() = default;
    // The show setting of Windows has no meaning here and is not taken.
    virtual Result Open(WindowHandle owner, std::string_view target) = 0;
};

}  // namespace nomvex::forms
