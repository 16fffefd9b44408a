#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::test {

// The table of layers of docs/layers.md: each layer with the paths it holds and the layers
// and outside libraries it may use, and each outside library with the CMake targets and the
// headers that stand for it.
class LayerTable {
public:
    // Reads the two tables of a Markdown text; an error names what is wrong with them.
    static std::optional<LayerTable> Parse(std::string_view markdown, std::string& error);

    // The layer that holds a path of the tree, relative to its root: the one with the longest
    // path that is the path itself or a folder of it. Empty when none holds it.
    std::string LayerOfPath(std::string_view path) const;
    // The outside library that a CMake target or an include as written ("<QWidget>",
    // "\"x.moc\"") stands for; empty when none does.
    std::string LibraryOfTarget(std::string_view target) const;
    std::string LibraryOfHeader(std::string_view header) const;

    // Whether a layer may use another layer or an outside library; a layer may use itself.
    bool Allows(const std::string& from, const std::string& to) const;
    // Everything a layer reaches through any chain of arrows, itself left out.
    std::set<std::string> Reach(const std::string& from) const;
    // A cycle of arrows, written "a -> b -> a"; empty when there is none.
    std::string Cycle() const;

    std::vector<std::string> Layers() const;

private:
    struct Library {
        std::vector<std::string> targets;
        std::vector<std::string> headers;
    };

    std::map<std::string, std::vector<std::string>> m_paths;  // layer -> what it holds
    std::map<std::string, std::set<std::string>> m_uses;      // layer -> what it may use
    std::map<std::string, Library> m_libraries;
};

// Whether a text matches a pattern in which '*' stands for any run of characters.
bool MatchesPattern(std::string_view pattern, std::string_view text);

}  // namespace nomvex::test
