#pragma once

#include <string>
#include <string_view>

namespace nomvex::forms {

// The help file argument of a help command: the book's path and, after a '>', the name of
// the window to show the topic in ("/opt/nomvex/NOMVEX.HLP>HlpWnd02"). A '>' followed by a
// '/' belongs to the path, since no window name holds one.
struct HelpTarget {
    std::string path;
    std::string window;  // empty: the main window

    static HelpTarget FromFileArgument(std::string_view file) {
        const auto mark = file.rfind('>');
        if (mark == std::string_view::npos || file.find('/', mark) != std::string_view::npos) {
            return {std::string(file), {}};
        }
        return {std::string(file.substr(0, mark)), std::string(file.substr(mark + 1))};
    }
};

}  // namespace nomvex::forms
