#pragma once

#include <string>

namespace nomvex::rename {

// Reservations made on a share's server itself, past the FUSE mount that shows its files:
// the server refuses a taken name for the create, which the mount does not.
class ShareReservations {
public:
    virtual ~ShareReservations() = default;
    // Creates an entry of the folder empty and exclusively: 0, EEXIST when the name is
    // taken, or another errno value.
    virtual int Create(const std::string& name) = 0;
    // Whether the name still holds an empty regular file, as the server answers now.
    virtual bool StillEmpty(const std::string& name) = 0;
    // Takes a reservation away when the rename onto it did not happen: only an empty file,
    // and never another client's file that took the name meanwhile. 0 when removed, or an
    // errno value when something else is left there.
    virtual int RemoveIfEmpty(const std::string& name) = 0;
};

}  // namespace nomvex::rename
