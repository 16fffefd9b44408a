#pragma once

// Leak checks in the sanitized builds. LeakSanitizer looks for leaks at exit, where the
// threads that libraries leave running (Qt's thread pool, its D-Bus connection) end while it
// scans them, which now and then brings its tracer down. A program calls LookForLeaksNow
// where everything of its own is gone and those threads idle; the check at exit then does
// not run. In other builds it does nothing.

#if defined(__SANITIZE_ADDRESS__)
#define NOMVEX_LOOKS_FOR_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NOMVEX_LOOKS_FOR_LEAKS 1
#endif
#endif

#ifdef NOMVEX_LOOKS_FOR_LEAKS
#include <sanitizer/lsan_interface.h>
#endif

namespace nomvex::base {

inline void LookForLeaksNow() {
#ifdef NOMVEX_LOOKS_FOR_LEAKS
    __lsan_do_leak_check();
#endif
}

}  // namespace nomvex::base
