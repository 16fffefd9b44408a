#pragma once

#include "LayerTable.h"
#include "TargetGraph.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace nomvex::test {

// What a check found: each arrow the table does not allow, as a sentence naming the file and
// the include or the target and the library; and every arrow it saw between two layers, or
// a layer and an outside library, allowed or not.
struct LayerReport {
    std::vector<std::string> findings;
    std::set<std::pair<std::string, std::string>> arrows;
};

// The includes of every source file (.h, .cpp, .c) of the tree at root, hidden folders and
// the root's build folder left out.
LayerReport CheckIncludes(const LayerTable& table, const std::string& root);

// The libraries of every target of the graph, whose paths lie in the tree at root.
LayerReport CheckTargets(const LayerTable& table, const TargetGraph& graph,
                         const std::string& root);

}  // namespace nomvex::test
