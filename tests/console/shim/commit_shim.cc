// Preloaded into OrvItemvaultCmd by the console tests: stops the program
// at a chosen point of its storing. Set by the environment:
//   IV_SHIM_ARM   text of a statement (quotes dropped, any case); the first
//                 COMMIT after that statement was sent is the point
//   IV_SHIM_RENAME end of a target name; a rename or hard link to it is
//                 the point (instead of a COMMIT)
//   IV_SHIM_DO    "term": SIGTERM to the process, a pause, then the step;
//                 "kill": the step, then SIGKILL;
//                 "killbefore": SIGKILL instead of the step;
//                 "pause": "shim: pause" on standard error, 4 s of sleep
//                 (the open transaction held), then the step
// The point fires once. SQLite is reached through sqlite3_prepare16_v2 and
// sqlite3_step, MariaDB through mysql_query, mysql_real_query and
// mysql_stmt_prepare, the file through rename, link and linkat.

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace {

std::atomic<bool> armed{false};
std::atomic<bool> fired{false};
std::atomic<void *> commitStatement{nullptr};

const char *setting(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::string plain(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '`' || c == '[' || c == ']')
            continue;
        out += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

bool isCommit(const std::string &text)
{
    const std::string p = plain(text);
    const size_t first = p.find_first_not_of(" \t\r\n");
    return first != std::string::npos && p.compare(first, 6, "COMMIT") == 0;
}

void noteStatement(const std::string &text)
{
    const char *arm = setting("IV_SHIM_ARM");
    if (arm && plain(text).find(plain(arm)) != std::string::npos)
        armed = true;
}

bool commitPoint(const std::string &text)
{
    return !setting("IV_SHIM_RENAME") && armed && !fired && isCommit(text);
}

bool doing(const char *action)
{
    const char *what = setting("IV_SHIM_DO");
    return what && std::strcmp(what, action) == 0;
}

bool killAfter()
{
    return doing("kill");
}

// Before the step: the signal, and time for its handler's thread to act.
void before()
{
    fired = true;
    if (doing("killbefore"))
        ::kill(getpid(), SIGKILL);
    if (doing("pause")) {
        std::fprintf(stderr, "shim: pause\n");
        std::fflush(stderr);
        sleep(4);
        return;
    }
    if (!killAfter()) {
        std::fprintf(stderr, "shim: SIGTERM\n");
        ::kill(getpid(), SIGTERM);
        usleep(300 * 1000);
    }
}

void after()
{
    if (killAfter())
        ::kill(getpid(), SIGKILL);
}

// The real function: next in the global scope, else in the library that
// a plugin loaded into its own scope.
template <typename F>
F next(const char *name, const char *library = nullptr)
{
    void *found = dlsym(RTLD_NEXT, name);
    if (!found && library) {
        if (void *handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD))
            found = dlsym(handle, name);
    }
    if (!found) {
        std::fprintf(stderr, "shim: %s not found\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(found);
}

const char *const sqliteLibrary = "libsqlite3.so.0";
const char *const mariadbLibrary = "libmariadb.so.3";

std::string fromUtf16(const void *sql, int bytes)
{
    std::string out;
    const auto *units = static_cast<const unsigned short *>(sql);
    for (int i = 0; (bytes < 0 || i * 2 < bytes) && units[i]; ++i)
        out += units[i] < 128 ? char(units[i]) : '?';
    return out;
}

// A file about to get the name to is the point.
bool namingPoint(const char *to)
{
    const char *target = setting("IV_SHIM_RENAME");
    const size_t n = target ? std::strlen(target) : 0;
    const size_t length = to ? std::strlen(to) : 0;
    return target && to && !fired && length >= n && std::strcmp(to + length - n, target) == 0;
}

template <typename Step>
int atPoint(const char *to, Step step)
{
    if (!namingPoint(to))
        return step();
    before();
    const int rc = step();
    after();
    return rc;
}

} // namespace

extern "C" {

int sqlite3_prepare16_v2(void *db, const void *sql, int bytes, void **statement, const void **tail)
{
    using Fn = int (*)(void *, const void *, int, void **, const void **);
    static Fn real = next<Fn>("sqlite3_prepare16_v2", sqliteLibrary);
    const int rc = real(db, sql, bytes, statement, tail);
    const std::string text = fromUtf16(sql, bytes);
    noteStatement(text);
    if (rc == 0 && statement && commitPoint(text))
        commitStatement = *statement;
    return rc;
}

int sqlite3_step(void *statement)
{
    using Fn = int (*)(void *);
    static Fn real = next<Fn>("sqlite3_step", sqliteLibrary);
    void *expected = statement;
    if (statement && !fired && commitStatement.compare_exchange_strong(expected, nullptr)) {
        before();
        const int rc = real(statement);
        after();
        return rc;
    }
    return real(statement);
}

static int query(const char *name, void *mysql, const char *text, unsigned long length)
{
    using Fn = int (*)(void *, const char *, unsigned long);
    static Fn realQuery = next<Fn>("mysql_real_query", mariadbLibrary);
    const std::string sql(text, length);
    noteStatement(sql);
    (void)name;
    if (commitPoint(sql)) {
        before();
        const int rc = realQuery(mysql, text, length);
        after();
        return rc;
    }
    return realQuery(mysql, text, length);
}

int mysql_real_query(void *mysql, const char *text, unsigned long length)
{
    return query("mysql_real_query", mysql, text, length);
}

int mysql_query(void *mysql, const char *text)
{
    return query("mysql_query", mysql, text, text ? std::strlen(text) : 0);
}

int mysql_stmt_prepare(void *statement, const char *text, unsigned long length)
{
    using Fn = int (*)(void *, const char *, unsigned long);
    static Fn real = next<Fn>("mysql_stmt_prepare", mariadbLibrary);
    noteStatement(std::string(text, length));
    return real(statement, text, length);
}

static int placing(const char *name, const char *from, const char *to)
{
    using Fn = int (*)(const char *, const char *);
    static Fn realRename = next<Fn>("rename");
    static Fn realLink = next<Fn>("link");
    const Fn real = std::strcmp(name, "link") == 0 ? realLink : realRename;
    return atPoint(to, [&] { return real(from, to); });
}

int rename(const char *from, const char *to)
{
    return placing("rename", from, to);
}

int link(const char *from, const char *to)
{
    return placing("link", from, to);
}

// QSaveFile gives a new file its name from an unnamed one with linkat.
int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    using Fn = int (*)(int, const char *, int, const char *, int);
    static Fn real = next<Fn>("linkat");
    return atPoint(to, [&] { return real(fromDir, from, toDir, to, flags); });
}
}
