#pragma once

#include "HelpBook.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nomvex::forms {

// Why a help book could not be read.
struct HelpBookError {
    enum class Kind { Missing, Unreadable, Malformed };
    Kind kind = Kind::Malformed;
    std::string file;
    int line = 0;  // where the book is malformed; 0 for the other kinds
    std::string message;

    // "NOMVEX.HLP:12: a link to \"renam\", which is no topic of this book"
    std::string ToString() const;
    // A whole sentence for the user, naming the file.
    std::string Describe() const;
};

// Reads help books in the text format of docs/help-book.md and checks them whole: a book is
// returned only when every topic, link, contents entry and window in it is sound, and
// otherwise the first fault with its line.
class HelpBookReader {
public:
    // A larger file is refused unread; help books are a few dozen kilobytes.
    static constexpr std::size_t kMaxFileSize = std::size_t{8} << 20;

    struct Result {
        std::optional<HelpBook> book;
        HelpBookError error;  // when there is no book
        bool Ok() const { return book.has_value(); }
    };

    static Result Read(std::string_view text, const std::string& file);
    // Reads a regular file without waiting on it: a pipe or a device under the name is
    // refused, not read.
    static Result ReadFile(const std::string& path);
};

}  // namespace nomvex::forms
