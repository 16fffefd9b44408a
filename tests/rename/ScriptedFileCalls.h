#pragma once

#include "rename/FileCalls.h"

#include <string>
#include <vector>

namespace nomvex::rename::test {

// The real system calls, each written to a log, with chosen failures: a file system that
// does not know RENAME_NOREPLACE, or has no hard links, or cannot unlink a name.
class ScriptedFileCalls : public FileCalls {
public:
    int noReplaceFails = 0;      // errno for every renameat2, or 0 for the real call
    int linkFails = 0;           // errno for every linkat, or 0 for the real call
    std::string unlinkFailsFor;  // a name whose unlinking fails with EBUSY
    std::vector<std::string> log;

    int RenameNoReplace(int dirfd, const char* from, const char* to) override {
        log.push_back("renameat2 " + std::string(from) + " " + to);
        return noReplaceFails ? noReplaceFails : FileCalls::RenameNoReplace(dirfd, from, to);
    }
    int Link(int dirfd, const char* from, const char* to) override {
        log.push_back("link " + std::string(from) + " " + to);
        return linkFails ? linkFails : FileCalls::Link(dirfd, from, to);
    }
    int Unlink(int dirfd, const char* name) override {
        log.push_back("unlink " + std::string(name));
        return name == unlinkFailsFor ? EBUSY : FileCalls::Unlink(dirfd, name);
    }
    int Rename(int dirfd, const char* from, const char* to) override {
        log.push_back("rename " + std::string(from) + " " + to);
        return FileCalls::Rename(dirfd, from, to);
    }
    int StatNoFollow(int dirfd, const char* name, struct stat& st) override {
        log.push_back("stat " + std::string(name));
        return FileCalls::StatNoFollow(dirfd, name, st);
    }
};

}  // namespace nomvex::rename::test
