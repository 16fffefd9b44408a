#pragma once

namespace nomvex::app {

class Program;

// Only in the benchmark build of the program: writes to standard error, as a line of
// "moment NAME NANOSECONDS" on the monotonic clock, when the splash window is first painted
// and when the main window is, and ends the program at the second. What the start-up costs
// is measured from these lines.
void MarkMoments(Program& program);

}  // namespace nomvex::app
