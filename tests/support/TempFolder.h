#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace nomvex::test {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    // A fresh folder inside parent, such as a file system mounted for the test.
    explicit TempFolder(const std::string& parent);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string PathOf(std::string_view name) const;

    void Write(std::string_view name, std::string_view content = {}) const;
    std::string Read(std::string_view name) const;
    bool Exists(std::string_view name) const;  // without following a link
    void MakeFolder(std::string_view name) const;
    void MakeFifo(std::string_view name) const;
    void MakeSymlink(std::string_view name, std::string_view target) const;

    // Every entry but "." and "..", hidden ones included.
    std::set<std::string> Names() const;
    // Every entry with its content (a folder's is empty).
    std::map<std::string, std::string> Contents() const;

private:
    std::string m_path;
};

}  // namespace nomvex::test
