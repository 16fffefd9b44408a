/*
 * Turns a path into the rows of a folder list. SetPath resolves and checks a path before storing
 * it, then Refresh rebuilds the rows from one reading of that folder. The reading is rewound and
 * kept until TakeReading hands it on or the next Refresh replaces it.
 */
#include "FolderListModel.h"

#include "DirectoryReader.h"
#include "FolderEntries.h"

#include "base/NameFolding.h"
#include "base/PathNames.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <utility>

namespace nomvex::forms {

namespace {

// 0 for a folder that can be entered, else the errno value that tells why not.
int WhyNotEntered(const std::string& path) {
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder.
    if (::stat(path.c_str(), &st) != 0) {
        return errno;
    }
    if (!S_ISDIR(st.st_mode)) {
        return ENOTDIR;
    }
    return ::access(path.c_str(), X_OK) == 0 ? 0 : errno;
}

// The names of a path's folders, root first: "/home/ann" gives "home", "ann".
std::vector<std::string> Components(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos < path.size()) {
        // With no further '/', find gives npos, which min turns into the end of the path.
        const std::size_t end = std::min(path.find('/', pos), path.size());
        if (end > pos) {
            parts.emplace_back(path.substr(pos, end - pos));
        }
        pos = end + 1;
    }
    return parts;
}

}  // namespace

// From "/a/b", "../c" starts with a and b, drops b and adds c: "/a/c". An absolute path ignores
// from.
std::string ResolvePath(std::string_view from, std::string_view path) {
    std::vector<std::string> parts;
    if (path.empty() || path[0] != '/') {
        parts = Components(from);
    }
    for (auto& part : Components(path)) {
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string resolved;
    for (const auto& part : parts) {
        resolved += "/" + part;
    }
    return resolved.empty() ? "/" : resolved;
}

std::vector<std::string> ListSubfolders(const std::string& folder) {
    FolderEntries reading(folder);
    return ListSubfolders(reading);
}

std::vector<std::string> ListSubfolders(FolderEntries& reading) {
    std::vector<std::pair<std::string, std::string>> found;  // folded name, name
    // The reading may have been walked already, and Next would then give nothing.
    reading.Restart();
    while (const auto entry = reading.Next()) {
        if (reading.Reader().FollowedType(*entry) == DT_DIR) {
            found.emplace_back(base::FoldName(entry->name), entry->name);
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& [folded, name] : found) {
        names.push_back(std::move(name));
    }
    return names;
}

FolderListModel::FolderListModel(std::string path) : m_path(std::move(path)) {
    Refresh();
}

bool FolderListModel::SetPath(std::string_view path) {
    // Kept in a local until the check has passed, so a refusal leaves m_path and the rows as they
    // were.
    std::string resolved = ResolvePath(m_path, path);
    m_refusal = WhyNotEntered(resolved);
    if (m_refusal != 0) {
        return false;
    }
    m_path = std::move(resolved);
    Refresh();
    return true;
}

void FolderListModel::Refresh() {
    Refresh(FolderEntries(m_path));
}

void FolderListModel::Refresh(FolderEntries reading) {
    // The rows take their parents from m_path, so entries of another folder would appear under the
    // wrong one.
    if (reading.Path() != m_path) {
        reading = FolderEntries(m_path);
    }
    m_reading.reset();
    m_rows.clear();
    m_rows.push_back({"/", "/", 0});
    std::string path;
    int level = 0;
    for (auto& part : Components(m_path)) {
        path += "/" + part;
        // For "/home/ann" the levels are 1 and 2, and its subfolders get 3.
        m_rows.push_back({path, std::move(part), ++level});
    }
    // Taken before the subfolders are added, while the last row is still the current folder; for
    // "/" that is row 0.
    m_currentRow = m_rows.size() - 1;
    for (auto& name : ListSubfolders(reading)) {
        std::string sub = base::JoinPath(m_path, name);
        m_rows.push_back({std::move(sub), std::move(name), level + 1});
    }
    // ListSubfolders has walked to the end; whoever takes the reading expects the first entry.
    reading.Restart();
    m_reading.emplace(std::move(reading));
}

std::optional<FolderEntries> FolderListModel::TakeReading() {
    // Moving from an optional leaves it holding a moved-from value; the exchange empties it.
    return std::exchange(m_reading, std::nullopt);
}

}  // namespace nomvex::forms
