#pragma once

namespace nomvex::app {

class Program;

// Only in the benchmark build of the program: writes to standard error, as a line of
// "moment NAME NANOSECONDS" on the monotonic clock and one of "peak NAME KIBIBYTES", the peak
// resident memory so far, at these moments: "start" (the application and the splash window's
// description are ready), "splash-painted" (the splash window's first paint), "windows-read"
// (the main and about windows' descriptions are read), "main-made"
// (the main window's controls are made) and "main-painted" (its first paint), where the
// program then ends. What the start-up costs is measured from these lines.
void MarkMoments(Program& program);

}  // namespace nomvex::app
