#include "NoticeScope.h"

#include <vector>

namespace nomvex::forms {

namespace {

// The user-interface thread's; nothing else runs handlers.
thread_local int g_depth = 0;
thread_local std::vector<std::function<void()>> g_pending;

}  // namespace

NoticeScope::NoticeScope() {
    ++g_depth;
}

NoticeScope::~NoticeScope() {
    if (--g_depth > 0) {
        return;
    }
    // A destruction may itself open scopes and queue more; run until none is left.
    ++g_depth;
    while (!g_pending.empty()) {
        auto pending = std::move(g_pending);
        g_pending.clear();
        for (auto& destroy : pending) {
            destroy();
        }
    }
    --g_depth;
}

void NoticeScope::DestroyLater(std::function<void()> destroy) {
    if (g_depth == 0) {
        destroy();
    } else {
        g_pending.push_back(std::move(destroy));
    }
}

bool NoticeScope::Open() {
    return g_depth > 0;
}

}  // namespace nomvex::forms
