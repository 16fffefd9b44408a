#pragma once

#include "TempFolder.h"

#include <optional>
#include <string>

namespace nomvex::test {

// A fresh, empty folder as XDG_STATE_HOME for as long as the object lives, so that a test's
// journal never reaches the user's own; the variable is given back its old value after.
class StateHome {
public:
    StateHome();
    ~StateHome();
    StateHome(const StateHome&) = delete;
    StateHome& operator=(const StateHome&) = delete;

    const std::string& Path() const { return m_folder.Path(); }
    // The journal's own folder in it.
    std::string JournalPath() const { return m_folder.PathOf("nomvex/journal"); }

private:
    TempFolder m_folder;
    std::optional<std::string> m_before;
};

}  // namespace nomvex::test
