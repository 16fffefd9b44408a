/*
 * Looks up paths and programs, trims program output and makes work folders, telling of failure by
 * false or an empty string.
 */
#include "SystemTools.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace nomvex::test {

bool PathExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string FindTool(const std::string& name) {
    // The first folder holding the name wins, so /usr/sbin goes before /bin.
    for (const char* folder : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/", "/usr/libexec/"}) {
        if (PathExists(folder + name)) {
            return folder + name;
        }
    }
    return {};
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

std::string MakeWorkFolder(const std::string& prefix, std::string& why) {
    const char* base = std::getenv("TMPDIR");
    std::string work = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the six X in work itself, so on success work is the real path.
    if (::mkdtemp(work.data()) == nullptr) {
        why = std::strerror(errno);
        return {};
    }
    return work;
}

}  // namespace nomvex::test
