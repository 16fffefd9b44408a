#pragma once

namespace nomvex::rename {

// How a run goes beyond what the window shows. Every field keeps the default of an ordinary
// run from the window, so that a caller names only what it changes.
struct RunOptions {
    // The user agreed to renaming on a share where no way of renaming keeps another
    // computer's file from being replaced (ShareSafety); without it a run there renames
    // nothing.
    bool allowUnsafeShare = false;
};

}  // namespace nomvex::rename
