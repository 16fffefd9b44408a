#pragma once

#include "ScriptedFileCalls.h"
#include "base/NameFolding.h"
#include "platform/forms/files/DirectoryReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <string>

namespace nomvex::rename::test {

// Real files under a case-insensitive view, as on FAT, exFAT or a case-folding ext4 folder:
// every name given to a call means the entry whose name folds the same. As on a FUSE file
// system, a spelling other than the entry's own reports another inode number.
class CaseFoldingCalls : public ScriptedFileCalls {
public:
    // asciiOnly: the folder folds ASCII letters only, as exFAT, which keeps the Kelvin sign
    // apart from k.
    explicit CaseFoldingCalls(std::string path, bool asciiOnly = false)
        : m_path(std::move(path)), m_asciiOnly(asciiOnly) {}

    int RenameNoReplace(int dirfd, const char* from, const char* to) override {
        if (noReplaceFails == 0 && Exists(to)) {
            log.push_back("renameat2 " + std::string(from) + " " + to);
            return EEXIST;
        }
        return ScriptedFileCalls::RenameNoReplace(dirfd, Resolve(from).c_str(), to);
    }
    int Link(int dirfd, const char* from, const char* to) override {
        if (linkFails == 0 && Exists(to)) {
            log.push_back("link " + std::string(from) + " " + to);
            return EEXIST;
        }
        return ScriptedFileCalls::Link(dirfd, Resolve(from).c_str(), to);
    }
    int Unlink(int dirfd, const char* name) override {
        return ScriptedFileCalls::Unlink(dirfd, Resolve(name).c_str());
    }
    int Rename(int dirfd, const char* from, const char* to) override {
        const std::string source = Resolve(from);
        const std::string target = Resolve(to);
        return ScriptedFileCalls::Rename(dirfd, source.c_str(),
                                         target == source ? to : target.c_str());
    }
    int StatNoFollow(int dirfd, const char* name, struct stat& st) override {
        const std::string found = Resolve(name);
        const int rc = ScriptedFileCalls::StatNoFollow(dirfd, found.c_str(), st);
        if (rc == 0 && found != name) {
            st.st_ino += 1'000'000;
        }
        return rc;
    }
    int Open(int dirfd, const char* name, int flags, mode_t mode, int& fd) override {
        if ((flags & O_EXCL) && Exists(name)) {
            log.push_back("open " + std::string(name));
            return EEXIST;
        }
        return ScriptedFileCalls::Open(dirfd, Resolve(name).c_str(), flags, mode, fd);
    }

private:
    std::string Resolve(const std::string& name) const {
        forms::DirectoryReader folder(m_path);
        std::string found = name;
        while (const auto entry = folder.Next()) {
            if (Fold(entry->name) == Fold(name)) {
                found = entry->name;
            }
        }
        return found;
    }
    bool Exists(const std::string& name) const {
        struct stat st;
        return ::lstat((m_path + "/" + Resolve(name)).c_str(), &st) == 0;
    }

    std::string Fold(std::string_view name) const {
        if (!m_asciiOnly) {
            return base::FoldName(name);
        }
        std::string folded(name);
        for (char& c : folded) {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return folded;
    }

    std::string m_path;
    bool m_asciiOnly;
};

}  // namespace nomvex::rename::test
