// Starts a program, reads the moments it writes to standard error ("moment NAME NANOSECONDS",
// monotonic clock), waits for it to end and prints the time from its start to the moment
// named, and its peak resident memory:
//
//   start-timer MOMENT PROGRAM [ARGS...]   prints "MICROSECONDS KIBIBYTES"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: start-timer MOMENT PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string wanted = std::string("moment ") + argv[1] + " ";
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[2], &actions, nullptr, argv + 2, environ) != 0) {
        std::perror("posix_spawnp");
        return 1;
    }
    ::close(pipeFds[1]);
    FILE* err = ::fdopen(pipeFds[0], "r");
    long long at = -1;
    char line[512];
    while (std::fgets(line, sizeof line, err)) {
        if (std::strncmp(line, wanted.c_str(), wanted.size()) == 0) {
            at = std::atoll(line + wanted.size());
        }
    }
    std::fclose(err);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (at < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "start-timer: %s gave no moment %s, or failed\n", argv[2], argv[1]);
        return 1;
    }
    const long long began = static_cast<long long>(start.tv_sec) * 1000000000LL + start.tv_nsec;
    std::printf("%lld %ld\n", (at - began) / 1000, usage.ru_maxrss);
    return 0;
}
