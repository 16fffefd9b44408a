// Starts a program on an X display and watches, through the X server's RECORD extension, for
// the moments its windows' pixels reach the server: the first request that puts pixels
// (PutImage, MIT-SHM's ShmPutImage, or CopyArea) into one of its top-level windows. Prints
// the time from the start to the first such put into its first window, on the wall clock and
// as the CPU time the program had used by then, and the program's peak resident memory; the
// program is ended at the first put into its WINDOWS-th window:
//
//   start-timer WINDOWS PROGRAM [ARGS...]   prints "WALL_US CPU_US KIBIBYTES"
//
// The server records a request as it executes it, so the moment is the one at which the
// display has the pixels, whatever the program did inside before. The server holds what it
// recorded until it next flushes output to a client, so this process asks it a round trip
// every tenth of a millisecond; wall time is taken when the record arrives, at most that
// much after the server executed the request, and CPU time is the sum of the program's
// threads' run times (/proc/PID/task/*/schedstat) read at that moment.

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kShmPutImage = 3;  // X_ShmPutImage, MIT-SHM's minor opcode

long long Now() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The run time of all of a process's threads so far, in nanoseconds; -1 when it has gone.
long long CpuOf(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) {
        return -1;
    }
    long long sum = 0;
    bool any = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const std::string file = tasks + "/" + entry->d_name + "/schedstat";
        if (FILE* f = std::fopen(file.c_str(), "r")) {
            long long ran = 0;
            if (std::fscanf(f, "%lld", &ran) == 1) {
                sum += ran;
                any = true;
            }
            std::fclose(f);
        }
    }
    ::closedir(dir);
    return any ? sum : -1;
}

struct Watch {
    Window root = 0;
    int shmOpcode = -1;
    int windowsWanted = 1;
    pid_t pid = 0;
    bool started = false;  // the recording is on
    std::vector<std::uint32_t> topLevels;
    std::vector<std::uint32_t> painted;  // in the order of their first puts
    long long firstAt = -1, firstCpu = -1;
    bool ended = false;
};

std::uint32_t Word(const unsigned char* request, std::size_t at) {
    std::uint32_t value;
    std::memcpy(&value, request + at, sizeof value);  // the client's order: this machine's
    return value;
}

void OnRecord(XPointer closure, XRecordInterceptData* data) {
    auto& watch = *reinterpret_cast<Watch*>(closure);
    if (data->category == XRecordStartOfData) {
        watch.started = true;
    } else if (data->category == XRecordFromClient && data->data_len > 0) {
        const long long at = Now();
        const unsigned char* request = data->data;
        // A request of BIG-REQUESTS has a length of 0 and four more bytes of length after it.
        const std::size_t shift = (request[2] == 0 && request[3] == 0) ? 4 : 0;
        const int opcode = request[0];
        std::uint32_t target = 0;
        if (opcode == X_CreateWindow) {
            if (Word(request, 8 + shift) == watch.root) {
                watch.topLevels.push_back(Word(request, 4 + shift));
            }
        } else if (opcode == X_PutImage) {
            target = Word(request, 4 + shift);
        } else if (opcode == X_CopyArea) {
            target = Word(request, 8 + shift);
        } else if (opcode == watch.shmOpcode && request[1] == kShmPutImage) {
            target = Word(request, 4 + shift);
        }
        const auto& tops = watch.topLevels;
        if (target != 0 && std::find(tops.begin(), tops.end(), target) != tops.end() &&
            std::find(watch.painted.begin(), watch.painted.end(), target) == watch.painted.end()) {
            watch.painted.push_back(target);
            if (watch.painted.size() == 1) {
                watch.firstAt = at;
                watch.firstCpu = CpuOf(watch.pid);
            }
            if (static_cast<int>(watch.painted.size()) == watch.windowsWanted && !watch.ended) {
                watch.ended = true;
                ::kill(watch.pid, SIGTERM);
            }
        }
    }
    XRecordFreeData(data);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: start-timer WINDOWS PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* control = XOpenDisplay(nullptr);
    Display* data = XOpenDisplay(nullptr);
    int major = 0, minor = 0;
    if (!control || !data || !XRecordQueryVersion(control, &major, &minor)) {
        std::fprintf(stderr, "start-timer: no display with the RECORD extension\n");
        return 1;
    }
    Watch watch;
    watch.root = DefaultRootWindow(control);
    watch.windowsWanted = std::atoi(argv[1]);
    int event = 0, error = 0;
    if (!XQueryExtension(control, "MIT-SHM", &watch.shmOpcode, &event, &error)) {
        watch.shmOpcode = -1;
    }

    // What is recorded: window creation, to know the top-level windows, and the three
    // requests by which a client's pixels reach a window.
    std::vector<XRecordRange*> ranges;
    for (int opcode : {X_CreateWindow, X_CopyArea, X_PutImage}) {
        XRecordRange* range = XRecordAllocRange();
        range->core_requests.first = range->core_requests.last = opcode;
        ranges.push_back(range);
    }
    if (watch.shmOpcode > 0) {
        XRecordRange* range = XRecordAllocRange();
        range->ext_requests.ext_major.first = range->ext_requests.ext_major.last =
            static_cast<unsigned char>(watch.shmOpcode);
        range->ext_requests.ext_minor.first = range->ext_requests.ext_minor.last = kShmPutImage;
        ranges.push_back(range);
    }
    XRecordClientSpec clients = XRecordFutureClients;  // the program, which connects later
    const XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, ranges.data(),
                                                        static_cast<int>(ranges.size()));
    for (XRecordRange* range : ranges) {
        XFree(range);
    }
    XSync(control, False);
    if (!context ||
        !XRecordEnableContextAsync(data, context, OnRecord, reinterpret_cast<XPointer>(&watch))) {
        std::fprintf(stderr, "start-timer: the recording could not be started\n");
        return 1;
    }
    while (!watch.started) {
        XRecordProcessReplies(data);
        pollfd wait{ConnectionNumber(data), POLLIN, 0};
        ::poll(&wait, 1, 100);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const long long began = Now();
    if (posix_spawnp(&watch.pid, argv[2], &actions, nullptr, argv + 2, environ) != 0) {
        std::perror("posix_spawnp");
        return 1;
    }
    int status = 0;
    rusage usage{};
    const long long deadline = began + 60'000'000'000LL;
    while (true) {
        XRecordProcessReplies(data);
        const pid_t done = ::wait4(watch.pid, &status, WNOHANG, &usage);
        if (done == watch.pid) {
            break;
        }
        if (Now() > deadline && !watch.ended) {
            watch.ended = true;
            ::kill(watch.pid, SIGKILL);
        }
        // The server sends what it recorded only when it next flushes its output to some
        // client: a round trip of its own every tenth of a millisecond makes it flush.
        XSync(control, False);
        pollfd wait{ConnectionNumber(data), POLLIN, 0};
        const timespec tenth{0, 100'000};
        ::ppoll(&wait, 1, &tenth, nullptr);
    }
    XRecordDisableContext(control, context);
    XRecordFreeContext(control, context);
    XSync(control, False);

    const bool endedWell = (WIFEXITED(status) && WEXITSTATUS(status) == 0) ||
                           (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM && watch.ended);
    if (watch.firstAt < 0 || watch.firstCpu < 0 || !endedWell ||
        static_cast<int>(watch.painted.size()) < watch.windowsWanted) {
        std::fprintf(stderr, "start-timer: %s put pixels into %zu of %d windows, or failed\n",
                     argv[2], watch.painted.size(), watch.windowsWanted);
        return 1;
    }
    std::printf("%lld %lld %ld\n", (watch.firstAt - began) / 1000, watch.firstCpu / 1000,
                usage.ru_maxrss);
    XCloseDisplay(data);
    XCloseDisplay(control);
    return 0;
}
