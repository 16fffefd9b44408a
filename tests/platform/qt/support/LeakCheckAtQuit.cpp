// Linked into every Qt test. In the sanitized builds leaks are looked for as the application
// object goes, once the test's own objects and windows are gone, while Qt's threads (its
// pool, its D-Bus connection) idle: at exit those threads end while LeakSanitizer scans
// them, which now and then brings its tracer down, failing a test that passed.

#include <QCoreApplication>

#if defined(__SANITIZE_ADDRESS__)
#define NOMVEX_LOOKS_FOR_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NOMVEX_LOOKS_FOR_LEAKS 1
#endif
#endif

#ifdef NOMVEX_LOOKS_FOR_LEAKS
#include <sanitizer/lsan_interface.h>

namespace {

void LookForLeaks() { __lsan_do_leak_check(); }

void LookForLeaksAtQuit() { qAddPostRoutine(LookForLeaks); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(LookForLeaksAtQuit)
#endif
