#pragma once

#include <string>

namespace nomvex::rename {

class FileCalls;

// Renames entries of one folder without ever replacing an existing file, on any file system
// Linux mounts. It tries, in order, the kernel's no-replace rename, then a hard link to the
// new name followed by removing the old one (both refuse an existing name by themselves),
// and last, where a file system has neither, a check for the new name right before a plain
// rename. A file system that refuses one way is not asked again in the same run. Nothing is
// ever copied. A change of case only, of a file whose old and new names are the same file
// on a case-insensitive file system, goes through a temporary name.
class NoReplaceRename {
public:
    enum class Way { NoReplaceFlag, LinkThenUnlink, CheckThenRename };

    explicit NoReplaceRename(FileCalls& calls) : m_calls(calls) {}

    // Returns 0 or the errno value of the failure; EEXIST when the new name is taken.
    int Rename(int dirfd, const std::string& from, const std::string& to);

    Way CurrentWay() const { return m_way; }

private:
    int Move(int dirfd, const char* from, const char* to);
    int MoveThroughTemporary(int dirfd, const std::string& from, const std::string& to);
    bool SameFile(int dirfd, const char* a, const char* b);

    FileCalls& m_calls;
    Way m_way = Way::NoReplaceFlag;
    unsigned m_temporaries = 0;
};

}  // namespace nomvex::rename
