/*
 * Stores one maker per kind; Find returns null for an unregistered kind, else a pointer into the
 * map.
 */
#include "platform/qt/forms/ControlMakers.h"

namespace nomvex::qtui {

void ControlMakers::Add(std::string kind, ControlMaker maker) {
    m_makers[std::move(kind)] = std::move(maker);
}

const ControlMaker* ControlMakers::Find(std::string_view kind) const {
    const auto found = m_makers.find(kind);
    return found == m_makers.end() ? nullptr : &found->second;
}

}  // namespace nomvex::qtui
