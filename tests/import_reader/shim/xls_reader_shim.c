/* Preloaded into the .xls reader process by the tests (LD_PRELOAD): its
 * freexl_open does what IV_XLS_SHIM names, then, for the modes that go on,
 * the real one.
 *   crash     dies of SIGSEGV
 *   kill      dies of SIGKILL at once
 *   spin      burns CPU time for ever
 *   sleep     waits for ever without CPU time
 *   allocate  takes 512 MiB of address space, aborts when that fails
 *   exit3     ends with code 3 and no output
 *   output    writes the file IV_XLS_SHIM_FILE as its whole output, ends with 0
 *   limits    writes its address-space, CPU and core limits to IV_XLS_SHIM_FILE
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

static void copyToOutput(const char *path)
{
    char buffer[4096];
    int in = open(path, O_RDONLY);
    ssize_t n;
    while (in >= 0 && (n = read(in, buffer, sizeof buffer)) > 0)
        if (write(1, buffer, (size_t)n) != n)
            break;
    _exit(0);
}

static void writeLimits(const char *path)
{
    struct rlimit space, cpu, core;
    FILE *out = fopen(path, "w");
    if (!out || getrlimit(RLIMIT_AS, &space) || getrlimit(RLIMIT_CPU, &cpu) || getrlimit(RLIMIT_CORE, &core))
        _exit(9);
    fprintf(out, "%llu %llu %llu", (unsigned long long)space.rlim_cur, (unsigned long long)cpu.rlim_cur,
            (unsigned long long)core.rlim_cur);
    fclose(out);
}

int freexl_open(const char *path, const void **handle)
{
    const char *mode = getenv("IV_XLS_SHIM");
    const char *file = getenv("IV_XLS_SHIM_FILE");
    if (!mode)
        mode = "";
    if (!strcmp(mode, "crash")) {
        raise(SIGSEGV);
    } else if (!strcmp(mode, "kill")) {
        raise(SIGKILL);
    } else if (!strcmp(mode, "spin")) {
        for (volatile unsigned long i = 0;; ++i) {
        }
    } else if (!strcmp(mode, "sleep")) {
        for (;;)
            pause();
    } else if (!strcmp(mode, "allocate")) {
        void *block = malloc((size_t)512 << 20);
        if (!block)
            abort();
        free(block);
    } else if (!strcmp(mode, "exit3")) {
        _exit(3);
    } else if (!strcmp(mode, "output") && file) {
        copyToOutput(file);
    } else if (!strcmp(mode, "limits") && file) {
        writeLimits(file);
    }
    int (*real)(const char *, const void **) = (int (*)(const char *, const void **))dlsym(RTLD_NEXT, "freexl_open");
    return real ? real(path, handle) : -1;
}
