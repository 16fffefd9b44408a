#pragma once

namespace nomvex::app {

class Program;

// Only in the benchmark build of the program: writes to standard error, as a line of
// "moment NAME NANOSECONDS" on the monotonic clock and one of "peak NAME KIBIBYTES", the peak
// resident memory so far, at these moments: "start" (the application and the splash window's
// description are ready), "splash-painted" (the splash window's first paint), "windows-read"
// (the main and about windows' descriptions are read), "main-made"
// (the main window's controls are made) and "main-painted" (its first paint), where the
// program then ends. What the start-up costs is measured from these lines. With
// NOMVEX_MOMENTS_END=splash-painted in the environment the program ends at once after the
// splash window's first paint has gone to the display, without its exit's work, so that
// callgrind's instruction count covers the start-up to that paint alone.
void MarkMoments(Program& program);

}  // namespace nomvex::app
