/*
 * Turns the Markdown tables of layers and libraries into maps and answers questions about them.
 * Parse fills the maps in one pass over the lines, then checks that every name a layer may use is
 * defined in one of the tables. The path, target and header lookups turn a concrete name into a
 * layer or library name, which can then be handed to Allows. Reach and Cycle follow the arrows of
 * m_uses, where layers and libraries share one set of names.
 */
#include "LayerTable.h"

#include <algorithm>
#include <functional>

namespace nomvex::test {

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The cells of a table row "| a | b |"; none for a line that is no row.
std::vector<std::string_view> Cells(std::string_view line) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '|' || line.back() != '|') {
        return {};
    }
    std::vector<std::string_view> cells;
    line = line.substr(1, line.size() - 2);
    // With its outer bars gone, a row has one bar fewer than it has cells, so "| `low` | `low/` |
    // |" gives three cells, the last one empty.
    while (true) {
        const auto bar = line.find('|');
        cells.push_back(Trim(line.substr(0, bar)));
        if (bar == std::string_view::npos) {
            return cells;
        }
        line.remove_prefix(bar + 1);
    }
}

// The items of a cell, each written in backquotes.
std::vector<std::string> Items(std::string_view cell) {
    std::vector<std::string> items;
    std::size_t pos = 0;
    // Text outside the backquotes, such as the commas between items, is skipped, and an opening
    // quote without a closing one ends the list.
    while ((pos = cell.find('`', pos)) != std::string_view::npos) {
        const auto end = cell.find('`', pos + 1);
        if (end == std::string_view::npos) {
            break;
        }
        items.emplace_back(cell.substr(pos + 1, end - pos - 1));
        pos = end + 1;
    }
    return items;
}

bool IsSeparatorRow(const std::vector<std::string_view>& cells) {
    return !cells.empty() && cells[0].starts_with("---");
}

}  // namespace

bool MatchesPattern(std::string_view pattern, std::string_view text) {
    const auto star = pattern.find('*');
    if (star == std::string_view::npos) {
        return pattern == text;
    }
    const auto head = pattern.substr(0, star);
    if (!text.starts_with(head)) {
        return false;
    }
    const auto rest = pattern.substr(star + 1);
    // Tries every length for the star's run, starting with none. For `<Q*>` and "<QWidget>", star
    // is 2 and the rest ">" first matches at 8. The bound includes text.size(), because a pattern
    // that ends in '*' has an empty rest, which matches only the empty text there.
    for (std::size_t from = star; from <= text.size(); ++from) {
        if (MatchesPattern(rest, text.substr(from))) {
            return true;
        }
    }
    return false;
}

std::optional<LayerTable> LayerTable::Parse(std::string_view markdown, std::string& error) {
    LayerTable table;
    enum class In { Nothing, Layers, Libraries } in = In::Nothing;
    std::size_t lineNumber = 0;
    while (!markdown.empty()) {
        const auto newline = markdown.find('\n');
        const auto line = markdown.substr(0, newline);
        markdown.remove_prefix(newline == std::string_view::npos ? markdown.size() : newline + 1);
        ++lineNumber;
        const auto cells = Cells(line);
        // A line that is no row ends the table, so rows after it need a header row of their own
        // first.
        if (cells.empty()) {
            in = In::Nothing;
            continue;
        }
        if (IsSeparatorRow(cells)) {
            continue;
        }
        if (cells[0] == "layer" || cells[0] == "library") {
            in = cells[0] == "layer" ? In::Layers : In::Libraries;
            continue;
        }
        const auto names = Items(cells[0]);
        if (in == In::Nothing || cells.size() != 3 || names.size() != 1) {
            error = "line " + std::to_string(lineNumber) + ": not a row of the layer tables";
            return std::nullopt;
        }
        const std::string& name = names[0];
        // A layer and a library may not share a name either, since the "may use" cell names both
        // kinds without telling them apart.
        if (table.m_paths.count(name) || table.m_libraries.count(name)) {
            error = "line " + std::to_string(lineNumber) + ": " + name + " named twice";
            return std::nullopt;
        }
        if (in == In::Layers) {
            table.m_paths[name] = Items(cells[1]);
            const auto uses = Items(cells[2]);
            table.m_uses[name] = std::set<std::string>(uses.begin(), uses.end());
        } else {
            table.m_libraries[name] = {Items(cells[1]), Items(cells[2])};
        }
    }
    if (table.m_paths.empty()) {
        error = "no table of layers";
        return std::nullopt;
    }
    // This has to wait until all rows are read, because a layer may use a layer further down or a
    // library from a later table.
    for (const auto& [layer, uses] : table.m_uses) {
        for (const auto& used : uses) {
            if (!table.m_paths.count(used) && !table.m_libraries.count(used)) {
                error = "layer " + layer + " may use " + used + ", which the tables do not name";
                return std::nullopt;
            }
        }
    }
    return table;
}

std::string LayerTable::LayerOfPath(std::string_view path) const {
    std::string best;
    std::size_t bestLength = 0;
    for (const auto& [layer, paths] : m_paths) {
        for (const auto& held : paths) {
            // An entry that ends in '/' is a folder and matches as a prefix, so `a/` holds "a/x.h"
            // but not "ab/x.h"; other entries must equal the whole path.
            const bool holds = held.ends_with('/') ? path.starts_with(held) : path == held;
            // Comparing lengths makes the result independent of the map's order: if one layer
            // holds `extra/` and another `extra/One.h`, that file goes to the second.
            if (holds && held.size() > bestLength) {
                best = layer;
                bestLength = held.size();
            }
        }
    }
    return best;
}

std::string LayerTable::LibraryOfTarget(std::string_view target) const {
    // Libraries are tried in the order of their names and the first match wins, which decides
    // between overlapping patterns.
    for (const auto& [library, forms] : m_libraries) {
        for (const auto& pattern : forms.targets) {
            if (MatchesPattern(pattern, target)) {
                return library;
            }
        }
    }
    return {};
}

std::string LayerTable::LibraryOfHeader(std::string_view header) const {
    for (const auto& [library, forms] : m_libraries) {
        for (const auto& pattern : forms.headers) {
            if (MatchesPattern(pattern, header)) {
                return library;
            }
        }
    }
    return {};
}

bool LayerTable::Allows(const std::string& from, const std::string& to) const {
    if (from == to) {
        return true;
    }
    const auto uses = m_uses.find(from);
    return uses != m_uses.end() && uses->second.count(to) > 0;
}

std::set<std::string> LayerTable::Reach(const std::string& from) const {
    std::set<std::string> reached;
    std::vector<std::string> next{from};
    while (!next.empty()) {
        // A copy, because pop_back destroys the element it came from.
        const std::string layer = next.back();
        next.pop_back();
        const auto uses = m_uses.find(layer);
        if (uses == m_uses.end()) {
            continue;  // an outside library uses nothing the table knows
        }
        for (const auto& used : uses->second) {
            // Only names new to the set are queued, so the walk ends even when the arrows form a
            // cycle.
            if (reached.insert(used).second) {
                next.push_back(used);
            }
        }
    }
    // A cycle leads back to the start and puts it into the set.
    reached.erase(from);
    return reached;
}

std::string LayerTable::Cycle() const {
    // Depth-first, with the path walked so far: an arrow back into it closes a cycle.
    std::vector<std::string> path;
    // Names whose arrows were all followed without closing a cycle; they need no second walk when
    // another layer uses them too.
    std::set<std::string> done;
    std::string found;
    const std::function<bool(const std::string&)> walk = [&](const std::string& layer) {
        const auto onPath = std::find(path.begin(), path.end(), layer);
        if (onPath != path.end()) {
            // With the path a, b, c and an arrow from c to a, this writes "a -> b -> c -> a".
            // Names walked before the start of the cycle are left out.
            for (auto it = onPath; it != path.end(); ++it) {
                found += *it + " -> ";
            }
            found += layer;
            return true;
        }
        if (done.count(layer)) {
            return false;
        }
        path.push_back(layer);
        if (const auto uses = m_uses.find(layer); uses != m_uses.end()) {
            for (const auto& used : uses->second) {
                if (walk(used)) {
                    return true;
                }
            }
        }
        path.pop_back();
        done.insert(layer);
        return false;
    };
    for (const auto& [layer, paths] : m_paths) {
        if (walk(layer)) {
            return found;
        }
    }
    return {};
}

std::vector<std::string> LayerTable::Layers() const {
    std::vector<std::string> layers;
    for (const auto& [layer, paths] : m_paths) {
        layers.push_back(layer);
    }
    return layers;
}

}  // namespace nomvex::test
