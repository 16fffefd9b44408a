#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::rename {

// The files that a run or an undo could not move, as its report tells them: the first few by
// name with their reasons, the rest counted.
class KeptFiles {
public:
    // How many the report names.
    static constexpr std::size_t kNamed = 3;

    void Add(std::string_view from, std::string_view to, std::string reason);
    std::size_t Count() const { return m_count; }
    // "a.jpg to b.jpg: why; ...; and 2 more"
    std::string Text() const;

private:
    std::size_t m_count = 0;
    std::vector<std::string> m_named;
};

}  // namespace nomvex::rename
