#pragma once

#include "DescriptionError.h"
#include "Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace nomvex::forms {

// A window description as written, before its keys are checked against the kinds of window
// and control they belong to.
//
//   window frmnomvex {
//       caption = "Nomvex Pro v1 By Tarnwick"
//       client-size = 6375, 5385
//       control Text1 : textbox in Frame1 {
//           place = 120, 230, 4215, 285
//       }
//   }
struct SyntaxControl {
    std::string name;
    std::string kind;
    std::string container;  // empty: the window
    int line = 0;
    Group body;
};

struct SyntaxWindow {
    std::string name;
    int line = 0;
    Group settings;
    std::vector<SyntaxControl> controls;
};

// Reads the text of one description. Errors name the file and the line.
Result<SyntaxWindow> ParseDescriptionSyntax(std::string_view text, const std::string& file);

// Writes a group's settings back in the same syntax, one per line at the given indent, so
// that reading the text gives the same group.
std::string WriteSettings(const Group& group, int indent);

}  // namespace nomvex::forms
