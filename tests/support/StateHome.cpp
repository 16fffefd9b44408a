/*
 * Points XDG_STATE_HOME at a temporary folder and later restores the old value, keeping a variable
 * that was unset apart from an empty one.
 */
#include "StateHome.h"

#include <cstdlib>

namespace nomvex::test {

StateHome::StateHome() {
    if (const char* before = std::getenv("XDG_STATE_HOME")) {
        m_before = before;
    }
    ::setenv("XDG_STATE_HOME", m_folder.Path().c_str(), 1);
}

StateHome::~StateHome() {
    if (m_before) {
        ::setenv("XDG_STATE_HOME", m_before->c_str(), 1);
    } else {
        ::unsetenv("XDG_STATE_HOME");
    }
}

}  // namespace nomvex::test
