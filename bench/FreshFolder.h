#pragma once

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace nomvex::bench {

// A new folder of empty files IMG_00000.JPG, IMG_00001.JPG, ..., on tmpfs where /dev/shm is
// one; made in a scattered order when shuffled, so that the folder does not hand them back
// sorted. The caller removes it.
inline std::string FreshFolder(int files, bool shuffled = false) {
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string path = std::string(base) + "/nomvex-bench-XXXXXX";
    if (::mkdtemp(path.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    char name[32];
    for (int i = 0; i < files; ++i) {
        // 7919 is a prime, so for a count it does not divide this visits each number once.
        const long n = shuffled ? (static_cast<long>(i) * 7919) % files : i;
        std::snprintf(name, sizeof name, "/IMG_%05ld.JPG", n);
        ::close(::open((path + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
    return path;
}

}  // namespace nomvex::bench
