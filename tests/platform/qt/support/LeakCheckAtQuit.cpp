// Linked into every Qt test: leaks are looked for as the application object goes, once the
// test's own objects and windows are gone, while Qt's threads idle (base/LeakCheck.h).

#include "base/LeakCheck.h"

#include <QCoreApplication>

namespace {

void LookForLeaksAtQuit() {
    qAddPostRoutine([] { nomvex::base::LookForLeaksNow(); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(LookForLeaksAtQuit)
