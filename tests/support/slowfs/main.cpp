// slowfs: a FUSE file system of the tests' own that shows a folder again, passing every call
// through to it with the kernel's own calls, and that makes renames slow, or fails or blocks
// the n-th call of a kind (SlowCalls.h), so that tests can run the program on a folder as slow
// as a network share, one that breaks down, and one that stops answering.

#define FUSE_USE_VERSION 31

#include "SlowCalls.h"

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <fuse_lowlevel.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using nomvex::test::slowfs::SlowCalls;
using Kind = SlowCalls::Kind;

constexpr const char* kUsage =
    "usage: slowfs [OPTION...] FOLDER MOUNTPOINT\n"
    "Shows FOLDER again at MOUNTPOINT (in the foreground, mount type fuse.nomvex-slowfs),\n"
    "passing every call through.\n"
    "  --delay-ms N            delay each rename by N milliseconds\n"
    "  --delay-links           delay each link and unlink by as much\n"
    "  --refuse-noreplace      answer EINVAL to a rename with RENAME_NOREPLACE\n"
    "  --fail-KIND-at N:ERROR  fail the N-th call of KIND with ERROR (EIO, ENOSPC, ... or a "
    "number)\n"
    "  --hang-KIND-at N        block the N-th call of KIND until 'go' is in the control folder\n"
    "  --control FOLDER        the control folder (outside the mount; see SlowCalls.h)\n"
    "KIND is rename, link, unlink, create, write or fsync; calls on names starting with a dot\n"
    "are not counted.\n";

struct Daemon {
    int base = -1;  // the folder shown
    bool refuseNoReplace = false;
    std::unique_ptr<SlowCalls> calls;
};

Daemon& Self() {
    return *static_cast<Daemon*>(fuse_get_context()->private_data);
}

// The path below the folder shown, for the *at calls.
const char* Below(const char* path) {
    return path[1] == '\0' ? "." : path + 1;
}

bool Visible(const char* path) {
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    return name[0] != '.';
}

int Result(int status) {
    return status < 0 ? -errno : 0;
}

// Gives the error SlowCalls chose, or passes the call on.
template <typename Call>
int Pass(Kind kind, bool counted, Call call) {
    if (const int error = Self().calls->Before(kind, counted); error != 0) {
        return -error;
    }
    return call();
}

void* Init(fuse_conn_info*, fuse_config* config) {
    // The numbers of the folder underneath, so that two names of one link show one number;
    // nothing cached, so that what the folder holds is what every call sees; and an unlinked
    // open file removed at once, not kept under a hidden name of libfuse's.
    config->use_ino = 1;
    config->hard_remove = 1;
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    return fuse_get_context()->private_data;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info* fi) {
    // The kernel gives a handle for regular files only.
    if (fi != nullptr) {
        return Result(::fstat(static_cast<int>(fi->fh), st));
    }
    return Result(::fstatat(Self().base, Below(path), st, AT_SYMLINK_NOFOLLOW));
}

int Access(const char* path, int mask) {
    return Result(::faccessat(Self().base, Below(path), mask, 0));
}

int ReadLink(const char* path, char* buffer, size_t size) {
    const ssize_t length = ::readlinkat(Self().base, Below(path), buffer, size - 1);
    if (length < 0) {
        return -errno;
    }
    buffer[length] = '\0';
    return 0;
}

int OpenDir(const char* path, fuse_file_info* fi) {
    const int fd = ::openat(Self().base, Below(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
        const int error = errno;
        ::close(fd);
        return -error;
    }
    fi->fh = reinterpret_cast<uint64_t>(folder);
    return 0;
}

int ReadDir(const char*, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info* fi,
            fuse_readdir_flags) {
    DIR* folder = reinterpret_cast<DIR*>(fi->fh);
    ::rewinddir(folder);
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        struct stat st {};
        st.st_ino = entry->d_ino;
        st.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) {
            return -ENOMEM;  // the whole listing is given at once, and did not fit
        }
    }
    return -errno;
}

int ReleaseDir(const char*, fuse_file_info* fi) {
    ::closedir(reinterpret_cast<DIR*>(fi->fh));
    return 0;
}

int FsyncDir(const char*, int datasync, fuse_file_info* fi) {
    const int fd = ::dirfd(reinterpret_cast<DIR*>(fi->fh));
    return Result(datasync ? ::fdatasync(fd) : ::fsync(fd));
}

int MkDir(const char* path, mode_t mode) {
    return Result(::mkdirat(Self().base, Below(path), mode));
}

int RmDir(const char* path) {
    return Result(::unlinkat(Self().base, Below(path), AT_REMOVEDIR));
}

int Unlink(const char* path) {
    return Pass(Kind::Unlink, Visible(path),
                [&] { return Result(::unlinkat(Self().base, Below(path), 0)); });
}

int Symlink(const char* target, const char* path) {
    return Result(::symlinkat(target, Self().base, Below(path)));
}

int Rename(const char* from, const char* to, unsigned int flags) {
    if ((flags & RENAME_NOREPLACE) != 0 && Self().refuseNoReplace) {
        return -EINVAL;
    }
    return Pass(Kind::Rename, Visible(from) && Visible(to), [&] {
        return Result(::renameat2(Self().base, Below(from), Self().base, Below(to), flags));
    });
}

int Link(const char* from, const char* to) {
    return Pass(Kind::Link, Visible(from) && Visible(to), [&] {
        return Result(::linkat(Self().base, Below(from), Self().base, Below(to), 0));
    });
}

int ChMod(const char* path, mode_t mode, fuse_file_info* fi) {
    if (fi != nullptr) {
        return Result(::fchmod(static_cast<int>(fi->fh), mode));
    }
    return Result(::fchmodat(Self().base, Below(path), mode, 0));
}

int ChOwn(const char* path, uid_t uid, gid_t gid, fuse_file_info* fi) {
    if (fi != nullptr) {
        return Result(::fchown(static_cast<int>(fi->fh), uid, gid));
    }
    return Result(::fchownat(Self().base, Below(path), uid, gid, AT_SYMLINK_NOFOLLOW));
}

int Truncate(const char* path, off_t size, fuse_file_info* fi) {
    if (fi != nullptr) {
        return Result(::ftruncate(static_cast<int>(fi->fh), size));
    }
    const int fd = ::openat(Self().base, Below(path), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    const int status = Result(::ftruncate(fd, size));
    ::close(fd);
    return status;
}

int UTimeNs(const char* path, const struct timespec times[2], fuse_file_info* fi) {
    if (fi != nullptr) {
        return Result(::futimens(static_cast<int>(fi->fh), times));
    }
    return Result(::utimensat(Self().base, Below(path), times, AT_SYMLINK_NOFOLLOW));
}

int Open(const char* path, fuse_file_info* fi) {
    const int fd = ::openat(Self().base, Below(path), fi->flags | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* fi) {
    return Pass(Kind::Create, Visible(path), [&] {
        const int fd = ::openat(Self().base, Below(path), fi->flags | O_CREAT | O_CLOEXEC, mode);
        if (fd < 0) {
            return -errno;
        }
        fi->fh = static_cast<uint64_t>(fd);
        return 0;
    });
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    const ssize_t got = ::pread(static_cast<int>(fi->fh), buffer, size, offset);
    return got < 0 ? -errno : static_cast<int>(got);
}

int Write(const char* path, const char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    return Pass(Kind::Write, Visible(path), [&] {
        const ssize_t put = ::pwrite(static_cast<int>(fi->fh), buffer, size, offset);
        return put < 0 ? -errno : static_cast<int>(put);
    });
}

int StatFs(const char*, struct statvfs* st) {
    return Result(::fstatvfs(Self().base, st));
}

int Flush(const char*, fuse_file_info* fi) {
    // A close of a copy gives the error a close of the file would, and keeps it open for the
    // other copies the kernel may still hold.
    return Result(::close(::dup(static_cast<int>(fi->fh))));
}

int Release(const char*, fuse_file_info* fi) {
    ::close(static_cast<int>(fi->fh));
    return 0;
}

int Fsync(const char* path, int datasync, fuse_file_info* fi) {
    return Pass(Kind::Fsync, Visible(path), [&] {
        const int fd = static_cast<int>(fi->fh);
        return Result(datasync ? ::fdatasync(fd) : ::fsync(fd));
    });
}

int Flock(const char*, fuse_file_info* fi, int op) {
    return Result(::flock(static_cast<int>(fi->fh), op));
}

fuse_operations Operations() {
    fuse_operations ops{};
    ops.init = Init;
    ops.getattr = GetAttr;
    ops.access = Access;
    ops.readlink = ReadLink;
    ops.opendir = OpenDir;
    ops.readdir = ReadDir;
    ops.releasedir = ReleaseDir;
    ops.fsyncdir = FsyncDir;
    ops.mkdir = MkDir;
    ops.rmdir = RmDir;
    ops.unlink = Unlink;
    ops.symlink = Symlink;
    ops.rename = Rename;
    ops.link = Link;
    ops.chmod = ChMod;
    ops.chown = ChOwn;
    ops.truncate = Truncate;
    ops.utimens = UTimeNs;
    ops.open = Open;
    ops.create = Create;
    ops.read = Read;
    ops.write = Write;
    ops.statfs = StatFs;
    ops.flush = Flush;
    ops.release = Release;
    ops.fsync = Fsync;
    ops.flock = Flock;
    return ops;
}

int Usage(const std::string& wrong) {
    std::fprintf(stderr, "slowfs: %s\n%s", wrong.c_str(), kUsage);
    return 2;
}

// "rename" in "--fail-rename-at": the kind's index, or -1.
int KindIn(std::string_view option, std::string_view prefix) {
    if (!option.starts_with(prefix) || !option.ends_with("-at")) {
        return -1;
    }
    const std::string_view name = option.substr(prefix.size(), option.size() - prefix.size() - 3);
    for (std::size_t k = 0; k < SlowCalls::kKinds; ++k) {
        if (name == SlowCalls::kNames[k]) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

long Number(const std::string& text) {
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && number > 0 ? number : 0;
}

}  // namespace

int main(int argc, char** argv) {
    SlowCalls::Settings settings;
    Daemon daemon;
    std::vector<std::string> places;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (option == "--delay-links") {
            settings.delayLinks = true;
        } else if (option == "--refuse-noreplace") {
            daemon.refuseNoReplace = true;
        } else if (option == "--delay-ms" && hasValue) {
            const std::string value = argv[++i];
            if (value != "0" && Number(value) == 0) {
                return Usage("not a number of milliseconds: " + value);
            }
            settings.delay = std::chrono::milliseconds(value == "0" ? 0 : Number(value));
        } else if (option == "--control" && hasValue) {
            settings.control = argv[++i];
        } else if (const int k = KindIn(option, "--fail-"); k >= 0 && hasValue) {
            const std::string value = argv[++i];
            const auto colon = value.find(':');
            const long at = Number(value.substr(0, colon));
            const int error =
                colon == std::string::npos ? 0 : SlowCalls::ErrorNamed(value.substr(colon + 1));
            if (at == 0 || error == 0) {
                return Usage("not N:ERROR: " + value);
            }
            settings.failAt[static_cast<std::size_t>(k)] = {at, error};
        } else if (const int h = KindIn(option, "--hang-"); h >= 0 && hasValue) {
            const long at = Number(argv[++i]);
            if (at == 0) {
                return Usage(std::string("not a call's number: ") + argv[i]);
            }
            settings.hangAt[static_cast<std::size_t>(h)] = at;
        } else if (option.starts_with("-")) {
            return Usage("unknown option " + option);
        } else {
            places.push_back(option);
        }
    }
    if (places.size() != 2) {
        return Usage("a folder and a mount point are needed");
    }
    daemon.base = ::open(places[0].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (daemon.base < 0) {
        std::fprintf(stderr, "slowfs: cannot open %s: %s\n", places[0].c_str(),
                     std::strerror(errno));
        return 1;
    }
    if (!settings.control.empty()) {
        // libfuse may change the working folder.
        char* control = ::realpath(settings.control.c_str(), nullptr);
        if (control == nullptr) {
            std::fprintf(stderr, "slowfs: no control folder %s: %s\n", settings.control.c_str(),
                         std::strerror(errno));
            return 1;
        }
        settings.control = control;
        std::free(control);
    }
    // A signal or an unmount ends the session; a blocked call must end too, or libfuse waits
    // for its thread for ever.
    daemon.calls = std::make_unique<SlowCalls>(std::move(settings), [] {
        return fuse_session_exited(fuse_get_session(fuse_get_context()->fuse)) != 0;
    });

    // In the foreground, so that whoever started it can wait for it; several threads, so that a
    // blocked call holds up no other. Both thread counts are given: Debian 12's libfuse (3.14)
    // takes an idle count left unset for a wrong thread count and says so on every start.
    std::vector<std::string> fuseArgs = {
        argv[0], "-f", "-o",
        "subtype=nomvex-slowfs,fsname=slowfs,max_threads=16,max_idle_threads=4", places[1]};
    std::vector<char*> fuseArgv;
    for (auto& arg : fuseArgs) {
        fuseArgv.push_back(arg.data());
    }
    const fuse_operations ops = Operations();
    const int status = fuse_main(static_cast<int>(fuseArgv.size()), fuseArgv.data(), &ops, &daemon);
    ::close(daemon.base);
    return status;
}
