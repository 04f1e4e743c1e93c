/* Linked into the image export test, these open functions stand in for
 * libc's (the program's own symbols come first): a file read under a name
 * beginning with "hold-" first leaves "<path>.waiting" and waits until
 * "<path>.go" exists (60 s at most); one beginning with "unreadable-" fails
 * with EACCES, as for a user without read rights. */
#undef _FILE_OFFSET_BITS
#undef _FORTIFY_SOURCE
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

typedef int (*open_fn)(const char *, int, ...);

static const char *baseName(const char *path)
{
    /* A path without a slash is its own name: "/m/hold-1.jpg" and "hold-1.jpg" both give
       "hold-1.jpg". */
    const char *slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

static int endsWith(const char *text, const char *tail)
{
    size_t n = strlen(text), m = strlen(tail);
    /* The length is compared first, so the pointer never falls before the text. "hold-1.jpg.go"
       has 13 characters and ".go" has 3, so the comparison starts at position 10. */
    return n >= m && strcmp(text + n - m, tail) == 0;
}

/* 0 to go on, -1 (errno set) to fail the open. */
static int hook(const char *path, int flags)
{
    /* Opens for writing pass at once, so the test can create its "hold-" and "unreadable-" files,
       and copies of them can be written. */
    if (!path || (flags & O_ACCMODE) != O_RDONLY)
        return 0;
    const char *name = baseName(path);
    if (strncmp(name, "unreadable-", 11) == 0) {
        errno = EACCES;
        return -1;
    }
    /* The marker files begin with "hold-" too; without the exception, reading one would wait for a
       marker of its own. */
    if (strncmp(name, "hold-", 5) != 0 || endsWith(name, ".waiting") || endsWith(name, ".go"))
        return 0;
    char waiting[4096], go[4096];
    /* snprintf returns the length it needed, so a result of the buffer size or more means a cut
       path; the open then goes on without waiting. */
    if (snprintf(waiting, sizeof waiting, "%s.waiting", path) >= (int)sizeof waiting
        || snprintf(go, sizeof go, "%s.go", path) >= (int)sizeof go)
        return 0;
    /* RTLD_NEXT finds the next "open" after this one, so creating the marker does not come back
       into hook(). */
    open_fn real = (open_fn)dlsym(RTLD_NEXT, "open");
    int fd = real(waiting, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        close(fd);
    struct stat st;
    struct timespec pause = {0, 5 * 1000 * 1000};
    /* 12000 pauses of 5 ms make the 60 s. When they run out the open goes on as usual, so a
       missing ".go" delays the reader but does not fail it. */
    for (int i = 0; i < 12000 && stat(go, &st) != 0; ++i)
        nanosleep(&pause, NULL);
    return 0;
}

/* The names are built from fn: open64 gives the type open64_type and the string "open64" for
   dlsym. Each function hooked this way therefore needs its typedef below. */
#define IV_OPEN_HOOK(fn, ...)                                                                                          \
    {                                                                                                                  \
        mode_t mode = 0;                                                                                               \
        if (flags & (O_CREAT | O_TMPFILE)) {                                                                           \
            va_list args;                                                                                              \
            va_start(args, flags);                                                                                     \
            mode = (mode_t)va_arg(args, int);                                                                          \
            va_end(args);                                                                                              \
        }                                                                                                              \
        if (hook(path, flags) != 0)                                                                                    \
            return -1;                                                                                                 \
        return ((fn##_type)dlsym(RTLD_NEXT, #fn))(__VA_ARGS__, flags, mode);                                           \
    }

typedef int (*open_type)(const char *, int, ...);
typedef int (*open64_type)(const char *, int, ...);
typedef int (*openat_type)(int, const char *, int, ...);
typedef int (*openat64_type)(int, const char *, int, ...);

int open(const char *path, int flags, ...) IV_OPEN_HOOK(open, path)
int open64(const char *path, int flags, ...) IV_OPEN_HOOK(open64, path)
int openat(int dir, const char *path, int flags, ...) IV_OPEN_HOOK(openat, dir, path)
int openat64(int dir, const char *path, int flags, ...) IV_OPEN_HOOK(openat64, dir, path)
