/* rename-baseline FOLDER BASENAME
 *
 * The plainest C program that does the job, to time the project's harness against: list the
 * folder with readdir (kinds from d_type, a stat only where it is unknown), leave out dot
 * files, keep *.jpg without regard to case, sort with strcasecmp, rename each file with
 * renameat2(RENAME_NOREPLACE) through a folder descriptor, write the change list with
 * buffered stdio and fsync it, and then list and sort the folder again, as the window's
 * refresh after a run does. The first list is freed before the second is read. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

static int by_name(const void* a, const void* b) {
    return strcasecmp(*(char* const*)a, *(char* const*)b);
}

static int is_jpg(const char* name) {
    size_t n = strlen(name);
    return n >= 4 && strcasecmp(name + n - 4, ".jpg") == 0;
}

/* The sorted *.jpg files of the open folder; *count gets their number. */
static char** list_folder(int dirfd, size_t* count) {
    int fd = openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd < 0 ? NULL : fdopendir(fd);
    size_t n = 0, capacity = 1024;
    char** names = malloc(capacity * sizeof *names);
    struct dirent* e;
    while (dir && (e = readdir(dir)) != NULL) {
        if (e->d_name[0] == '.' || !is_jpg(e->d_name))
            continue;
        int regular = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st;
            regular =
                fstatat(dirfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        }
        if (!regular)
            continue;
        if (n == capacity)
            names = realloc(names, (capacity *= 2) * sizeof *names);
        names[n++] = strdup(e->d_name);
    }
    if (dir)
        closedir(dir);
    qsort(names, n, sizeof *names, by_name);
    *count = n;
    return names;
}

static void free_list(char** names, size_t count) {
    for (size_t i = 0; i < count; ++i)
        free(names[i]);
    free(names);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: rename-baseline FOLDER BASENAME\n");
        return 2;
    }
    int dirfd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) {
        perror(argv[1]);
        return 1;
    }
    size_t count;
    char** names = list_folder(dirfd, &count);

    int listfd = openat(dirfd, "files.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    FILE* list = listfd < 0 ? NULL : fdopen(listfd, "w");
    char new_name[4096];
    for (size_t i = 0; i < count; ++i) {
        const char* dot = strrchr(names[i], '.');
        snprintf(new_name, sizeof new_name, "%s%zu%s", argv[2], i, dot ? dot : "");
        renameat2(dirfd, names[i], dirfd, new_name, RENAME_NOREPLACE);
        if (list)
            fprintf(list, "%s    <<.. Changed From   To ..>>   %s\r\n", names[i], new_name);
    }
    if (list) {
        fflush(list);
        fsync(fileno(list));
        fclose(list);
    }
    free_list(names, count);

    names = list_folder(dirfd, &count);
    printf("%zu files listed after the run\n", count);
    free_list(names, count);
    close(dirfd);
    return 0;
}
