#pragma once

#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <variant>
#include <vector>

namespace nomvex::forms {

// The arguments of an event a control raises to its container. They go by reference: a
// handler may change them, and the control does not read them back.
class EventArgs {
public:
    using Arg = std::variant<std::int16_t, float>;

    EventArgs() = default;
    EventArgs(std::initializer_list<Arg> args) : m_args(args) {}

    std::size_t Count() const { return m_args.size(); }
    std::int16_t& Int(std::size_t i) { return std::get<std::int16_t>(At(i)); }
    float& Float(std::size_t i) { return std::get<float>(At(i)); }
    const std::vector<Arg>& All() const { return m_args; }

private:
    Arg& At(std::size_t i) {
        assert(i < m_args.size());
        return m_args[i];
    }
    std::vector<Arg> m_args;
};

}  // namespace nomvex::forms
