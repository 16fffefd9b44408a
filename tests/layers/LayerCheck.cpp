/*
 * Checks a source tree and its build targets against a table of which layer may use which. One
 * check reads the include lines of each source file, the other the libraries each target links.
 * Both turn what they find into a pair of user and used, pass it to Arrow, and gather arrows and
 * findings in a report. Whatever cannot be placed in a layer becomes a finding too, rather than
 * being dropped silently.
 */
#include "LayerCheck.h"

#include "platform/forms/files/DirectoryReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace nomvex::test {

namespace {

// Case counts, and other endings such as .hpp are not scanned, though a file with such a name can
// still be the target of an include.
bool IsSourceFile(std::string_view name) {
    return name.ends_with(".h") || name.ends_with(".cpp") || name.ends_with(".c");
}

// The source files below a folder open as dirfd, as paths from the tree's root.
void CollectSources(int dirfd, const std::string& folder, bool atRoot,
                    std::vector<std::string>& sources) {
    // Each level opens its folder relative to the same root descriptor, which is why the paths
    // built here start at the root. The root itself has an empty path and is opened as ".".
    forms::DirectoryReader reader(dirfd, folder.empty() ? "." : folder);
    while (const auto entry = reader.Next()) {
        const std::string name(entry->name);
        // Skipping names with a leading dot also drops "." and "..", which would otherwise recurse
        // without end. A folder named build is left out at the root only; src/build is still read.
        if (name[0] == '.' || (atRoot && name == "build")) {
            continue;
        }
        const std::string path = folder.empty() ? name : folder + "/" + name;
        // A link to a folder is not followed, so that a link up the tree is no loop.
        struct stat st;
        // Some file systems report no entry type, so then the entry itself is asked. A link is
        // never a folder here, but one named like a source file is still collected below.
        const bool isFolder = entry->type == DT_DIR || (entry->type == DT_UNKNOWN &&
                                                        ::fstatat(reader.Fd(), name.c_str(), &st,
                                                                  AT_SYMLINK_NOFOLLOW) == 0 &&
                                                        S_ISDIR(st.st_mode));
        if (isFolder) {
            CollectSources(dirfd, path, false, sources);
        } else if (IsSourceFile(name)) {
            sources.push_back(path);
        }
    }
}

bool IsFile(const std::string& path) {
    struct stat st;
    // Follows links, unlike the walk above, so a link to a header counts as a file.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A path of the tree with "." and ".." taken out; empty when it climbs out of the tree.
std::string Normal(const std::string& path) {
    // Works on the text alone, without looking at the disk: "help/../base/A.h" becomes "base/A.h",
    // and "../A.h" becomes empty.
    const std::string normal = std::filesystem::path(path).lexically_normal().generic_string();
    return normal.starts_with("..") ? std::string() : normal;
}

std::string FolderOf(const std::string& path) {
    // The slash stays on, so a name can be appended directly: "help/Help.h" gives "help/", and a
    // file at the root gives an empty string.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The tree's path of a file given absolute; empty when it lies outside the tree.
std::string InTree(const std::string& root, const std::string& absolute) {
    // The closing slash keeps a sibling out: with root "/w/app", the file "/w/app2/a.cpp" must not
    // match.
    const std::string prefix = root.ends_with('/') ? root : root + "/";
    return absolute.starts_with(prefix) ? absolute.substr(prefix.size()) : std::string();
}

struct Include {
    char opener;       // '"' or '<'
    std::string name;  // as written between the marks
};

// Reads line by line without evaluating conditions, so an include counts in whichever #if branch
// it stands.
std::vector<Include> IncludesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<Include> includes;
    std::string line;
    while (std::getline(in, line)) {
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') {
            continue;
        }
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) {
            continue;
        }
        // The next mark must follow directly or after blanks, so #include_next is passed over just
        // like a macro.
        i = line.find_first_not_of(" \t", i + 7);
        if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) {
            continue;  // an include through a macro
        }
        const char closer = line[i] == '"' ? '"' : '>';
        const auto end = line.find(closer, i + 1);
        if (end != std::string::npos) {
            // For #include "a/b.h" the marks stand at 9 and 15, so the name is the 5 characters
            // from 10.
            includes.push_back({line[i], line.substr(i + 1, end - i - 1)});
        }
    }
    return includes;
}

// Serves the messages and also as the key for LibraryOfHeader, so the marks are part of what the
// table is asked for.
std::string Written(const Include& include) {
    return include.opener == '"' ? "\"" + include.name + "\"" : "<" + include.name + ">";
}

void Arrow(const LayerTable& table, LayerReport& report, const std::string& from,
           const std::string& to, const std::string& what) {
    // Noted before the table is asked, so the report's arrows include the forbidden ones. A
    // layer's use of itself comes through here as well.
    report.arrows.emplace(from, to);
    if (!table.Allows(from, to)) {
        report.findings.push_back(what + ": layer " + from + " may not use " + to);
    }
}

}  // namespace

LayerReport CheckIncludes(const LayerTable& table, const std::string& root) {
    LayerReport report;
    std::vector<std::string> sources;
    forms::DirectoryReader tree(root);
    if (!tree.IsOpen()) {
        // Without this finding, an unreadable root would give an empty report, just like a tree
        // that keeps the rules.
        report.findings.push_back("the tree " + root + " cannot be read");
        return report;
    }
    // Tree must stay open during the walk, which opens each folder through its descriptor.
    CollectSources(tree.Fd(), "", true, sources);
    for (const auto& file : sources) {
        const std::string layer = table.LayerOfPath(file);
        if (layer.empty()) {
            report.findings.push_back(file + " belongs to no layer");
            continue;
        }
        for (const auto& include : IncludesOf(root + "/" + file)) {
            std::string target;
            if (include.opener == '"') {
                // As the compiler looks: beside the including file, then from the root.
                for (const auto& candidate :
                     {Normal(FolderOf(file) + include.name), Normal(include.name)}) {
                    // An empty candidate has climbed out of the tree; joined to the root, it would
                    // name the root folder.
                    if (!candidate.empty() && IsFile(root + "/" + candidate)) {
                        target = candidate;
                        break;
                    }
                }
            }
            // A file of the tree wins over a library header written the same way. Names in angle
            // brackets never get here with a target.
            if (!target.empty()) {
                const std::string used = table.LayerOfPath(target);
                if (used.empty()) {
                    report.findings.push_back(file + " includes " + target +
                                              ", which belongs to no layer");
                } else {
                    Arrow(table, report, layer, used, file + " includes " + target);
                }
                continue;
            }
            const std::string library = table.LibraryOfHeader(Written(include));
            if (!library.empty()) {
                Arrow(table, report, layer, library, file + " includes " + Written(include));
            } else if (include.opener == '"') {
                // Only a quoted name has to lead somewhere. An angle-bracket header that the table
                // does not know passes without a finding.
                report.findings.push_back(file + " includes " + Written(include) +
                                          ", which names no file of the tree");
            }
        }
    }
    return report;
}

LayerReport CheckTargets(const LayerTable& table, const TargetGraph& graph,
                         const std::string& root) {
    LayerReport report;
    // Filled for all targets before any link is checked, since a target may link one that comes
    // later in the graph.
    std::map<std::string, std::string> layerOf;
    for (const auto& [name, target] : graph.Targets()) {
        std::set<std::string> layers;
        for (const auto& source : target.sources) {
            const std::string path = InTree(root, source);
            // Sources outside the tree have no say in the target's layer.
            if (!path.empty()) {
                layers.insert(table.LayerOfPath(path));
            }
        }
        if (layers.empty()) {
            // With no source in the tree, the folder that defines the target decides.
            layers.insert(table.LayerOfPath(InTree(root, target.folder + "/CMakeLists.txt")));
        }
        // An empty name stands for no layer. Alone it is reported here; beside a real layer it
        // falls to the next case and is listed as "none".
        if (layers.size() == 1 && layers.count("")) {
            report.findings.push_back("target " + name + " belongs to no layer");
            continue;
        }
        if (layers.size() > 1) {
            std::string list;
            for (const auto& layer : layers) {
                list += (list.empty() ? "" : ", ") + (layer.empty() ? "none" : layer);
            }
            report.findings.push_back("target " + name + " has its sources in the layers " + list);
            continue;
        }
        // Only targets with exactly one named layer are entered, so a missing entry means that a
        // finding has already been made.
        layerOf[name] = *layers.begin();
    }
    for (const auto& [name, target] : graph.Targets()) {
        const auto from = layerOf.find(name);
        if (from == layerOf.end()) {
            continue;
        }
        for (const auto& library : target.libraries) {
            std::string to;
            // A name the graph knows is a target with a layer of its own; any other must be a
            // library of the table.
            if (graph.Find(library) != nullptr) {
                const auto found = layerOf.find(library);
                if (found == layerOf.end()) {
                    continue;  // its own finding says why
                }
                to = found->second;
            } else {
                to = table.LibraryOfTarget(library);
            }
            // Only names from the table can be empty here, because layerOf never holds an empty
            // layer.
            if (to.empty()) {
                report.findings.push_back("target " + name + " links " + library +
                                          ", which no layer or library of the table holds");
                continue;
            }
            Arrow(table, report, from->second, to,
                  "target " + name + " (layer " + from->second + ") links " + library);
        }
    }
    return report;
}

}  // namespace nomvex::test
