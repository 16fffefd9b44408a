/*
 * Reads the project's link graph from lines of tab-separated fields and follows the links between
 * targets. Parse accepts the whole text or nothing: the first malformed line ends it with an
 * error. Find and Reach then look names up in the resulting map, where outside libraries have no
 * entry of their own.
 */
#include "TargetGraph.h"

namespace nomvex::test {

namespace {

// Empty parts are dropped, so an empty field gives an empty list and blank lines are passed over.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        const auto end = text.find(separator);
        if (end != 0) {
            parts.emplace_back(text.substr(0, end));
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return parts;
}

}  // namespace

std::optional<TargetGraph> TargetGraph::Parse(std::string_view text, std::string& error) {
    TargetGraph graph;
    std::size_t lineNumber = 0;
    for (const auto& line : Split(text, '\n')) {
        ++lineNumber;
        // Empty fields stay fields: split by hand.
        std::vector<std::string> fields;
        std::size_t start = 0;
        while (true) {
            const auto tab = line.find('\t', start);
            // For the last field tab is npos, and substr cuts the huge length down to the end of
            // the line.
            fields.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos) {
                break;
            }
            start = tab + 1;
        }
        if (fields.size() != 5 || fields[0].empty()) {
            error = "line " + std::to_string(lineNumber) + " is not name, type, folder, " +
                    "sources and libraries";
            return std::nullopt;
        }
        graph.m_targets[fields[0]] = {fields[2], Split(fields[3], ';'), Split(fields[4], ';')};
    }
    return graph;
}

const TargetGraph::Target* TargetGraph::Find(const std::string& name) const {
    const auto found = m_targets.find(name);
    return found == m_targets.end() ? nullptr : &found->second;
}

std::set<std::string> TargetGraph::Reach(const std::string& name) const {
    std::set<std::string> reached;
    std::vector<std::string> next{name};
    while (!next.empty()) {
        // The pointer leads into the map, not into next, so it outlives the pop_back.
        const Target* target = Find(next.back());
        next.pop_back();
        if (target == nullptr) {
            continue;
        }
        for (const auto& library : target->libraries) {
            // A library is queued only when first seen, which lets targets that link each other
            // end the walk.
            if (reached.insert(library).second) {
                next.push_back(library);
            }
        }
    }
    return reached;
}

}  // namespace nomvex::test
