// Preloaded into OrvItemvaultCmd by the console tests: a full disk for the
// files whose path holds IV_SHIM_FULL (any part of it). A write to such a
// file fails with ENOSPC, as a full disk fails it; other files, sockets and
// the database files are written as usual.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

bool full(int fd)
{
    const char *part = std::getenv("IV_SHIM_FULL");
    if (!part || !*part || fd < 0)
        return false;
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = 0;
    return std::strstr(path, part) != nullptr;
}

template <typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *data, size_t size)
{
    using Fn = ssize_t (*)(int, const void *, size_t);
    static Fn real = next<Fn>("write");
    if (size > 0 && full(fd)) {
        // As a disk fills: what fits is written, then nothing.
        static thread_local int partial = 0;
        if (size > 1 && partial++ == 0)
            return real(fd, data, size / 2);
        errno = ENOSPC;
        return -1;
    }
    return real(fd, data, size);
}

ssize_t writev(int fd, const struct iovec *parts, int count)
{
    using Fn = ssize_t (*)(int, const struct iovec *, int);
    static Fn real = next<Fn>("writev");
    if (count > 0 && full(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, parts, count);
}
}
