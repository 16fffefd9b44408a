#pragma once

#include <cstddef>
#include <string>

namespace nomvex::rename {

// The entries a run renames, read once it holds the folder's lock: the run's own reading of
// the folder (FolderListing), or, for a run on the interface thread, the window's file list.
class RunListing {
public:
    virtual ~RunListing() = default;

    // Reads the folder now; one that could not be opened before is tried again by its path.
    virtual void Read() = 0;
    // The folder read, -1 when it could not be opened.
    virtual int Folder() const = 0;
    virtual std::size_t Count() const = 0;
    virtual std::string Entry(std::size_t i) const = 0;
};

}  // namespace nomvex::rename
