#pragma once

namespace nomvex::rename {

// How a run goes beyond what the window shows. Every field keeps the default of an ordinary
// run from the window, so that a caller names only what it changes; none is needed yet.
struct RunOptions {};

}  // namespace nomvex::rename
