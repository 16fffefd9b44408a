#pragma once

#include <functional>

namespace nomvex::forms {

// Handlers run nested: a control that lets waiting events run in the middle of its own
// handling (a timer tick during a mouse move, say) may meet a handler that unloads its
// window. Destroying the window right then would leave the control running on freed memory.
// So every entry from the toolkit into the program's handlers opens a scope, and what is
// destroyed while any scope is open is destroyed when the outermost one closes.
class NoticeScope {
public:
    NoticeScope();
    ~NoticeScope();
    NoticeScope(const NoticeScope&) = delete;
    NoticeScope& operator=(const NoticeScope&) = delete;

    // Runs destroy now when no scope is open, or when the outermost scope closes.
    static void DestroyLater(std::function<void()> destroy);
    static bool Open();
};

}  // namespace nomvex::forms
