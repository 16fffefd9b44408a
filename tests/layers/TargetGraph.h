#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::test {

// The project's CMake targets as cmake/NomvexLayers.cmake writes them at configure time: for
// each, the folder of its CMakeLists.txt, its sources and the libraries it links.
class TargetGraph {
public:
    struct Target {
        std::string folder;                // absolute
        std::vector<std::string> sources;  // absolute, generated ones left out
        std::vector<std::string> libraries;
    };

    static std::optional<TargetGraph> Parse(std::string_view text, std::string& error);

    const std::map<std::string, Target>& Targets() const { return m_targets; }
    const Target* Find(const std::string& name) const;
    // Every library a target reaches through any chain of project targets, outside ones
    // included.
    std::set<std::string> Reach(const std::string& name) const;

private:
    std::map<std::string, Target> m_targets;
};

}  // namespace nomvex::test
