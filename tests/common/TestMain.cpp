#include "TestMain.h"
#include "TestApplication.h"
#include "TestTimeouts.h"

#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace IvTest {
std::vector<std::pair<const char *, Factory>> &registry()
{
    static std::vector<std::pair<const char *, Factory>> r;
    return r;
}

std::vector<const char *> &backendFreeClasses()
{
    static std::vector<const char *> r;
    return r;
}

AppFactory &applicationFactory()
{
    static AppFactory f = [](int &argc, char **argv) {
        return std::make_unique<QCoreApplication>(argc, argv);
    };
    return f;
}
} // namespace IvTest

namespace {

// A class that touches no database, under a server back end: it ran with
// the SQLite one.
bool ranWithSqlite(const char *name)
{
    const QString backend = qEnvironmentVariable("IV_TEST_BACKEND");
    if (backend.isEmpty() || backend == QLatin1String("sqlite"))
        return false;
    const auto &free = IvTest::backendFreeClasses();
    return std::any_of(free.cbegin(), free.cend(), [name](const char *f) { return qstrcmp(f, name) == 0; });
}

// Without "-class", every class runs in a child process of its own: a skip in
// one class's initTestCase (which in Qt 6.4 silences later classes of the same
// process), a crash or leftover static state cannot hide another class.
int runEachClassInChild(const QStringList &args)
{
    int failed = 0;
    for (auto &entry : IvTest::registry()) {
        if (ranWithSqlite(entry.first))
            continue;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList childArgs = args.mid(1);
        childArgs << QStringLiteral("-class") << QLatin1String(entry.first);
        child.start(QCoreApplication::applicationFilePath(), childArgs);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit
            || child.exitCode() != 0) {
            std::fprintf(stderr, "FAILED test class %s (exit %d)\n", entry.first, child.exitCode());
            ++failed;
        }
    }
    return failed;
}

// With IV_TEST_RESULTS_DIR set, each class also writes QtTest's XML (with
// each function's duration) to <dir>/<program>[-<back end>]-<class>.xml;
// the plain text still goes to the output.
QStringList resultFileArgs(const QString &className)
{
    const QString dir = qEnvironmentVariable("IV_TEST_RESULTS_DIR");
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return {};
    const QString backend = qEnvironmentVariable("IV_TEST_BACKEND");
    const QString file = QDir(dir).filePath(QCoreApplication::applicationName()
                                            + (backend.isEmpty() ? QString() : QLatin1Char('-') + backend)
                                            + QLatin1Char('-') + className + QStringLiteral(".xml"));
    return {QStringLiteral("-o"), file + QStringLiteral(",xml"), QStringLiteral("-o"), QStringLiteral("-,txt")};
}

} // namespace

// Runs every registered test class; "-class Name" (repeatable) restricts the
// run, every other argument goes to QTest (e.g. a test function name).
int main(int argc, char **argv)
{
    std::unique_ptr<QCoreApplication> appObject = IvTest::applicationFactory()(argc, argv);
    QCoreApplication &app = *appObject;
    QStandardPaths::setTestModeEnabled(true);
    Itemvault::initialize();
    // QtTest's limit of one test function (300 s) on the same scale as
    // every other wait; the class processes inherit it.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(IvTest::scaledTimeout(300000)));

    QStringList args = app.arguments();
    QStringList only;
    for (int i = 1; i + 1 < args.size();) {
        if (args.at(i) == QLatin1String("-class")) {
            only << args.at(i + 1);
            args.remove(i, 2);
        } else {
            ++i;
        }
    }

    int failed = 0;
    if (only.isEmpty() && IvTest::registry().size() > 1) {
        failed = runEachClassInChild(args);
    } else {
        int ran = 0;
        for (auto &[name, factory] : IvTest::registry()) {
            if (!only.isEmpty() && !only.contains(QLatin1String(name)))
                continue;
            ++ran;
            if (ranWithSqlite(name)) {
                std::fprintf(stderr, "%s touches no database: it runs with the sqlite back end only\n", name);
                continue;
            }
            std::unique_ptr<QObject> obj(factory());
            failed += QTest::qExec(obj.get(), args + resultFileArgs(QLatin1String(name))) != 0 ? 1 : 0;
        }
        if (ran < qMax<qsizetype>(1, only.size())) {
            std::fprintf(stderr, "no registered test class matches %s\n", qPrintable(only.join(QLatin1Char(' '))));
            ++failed;
        }
    }
    std::fprintf(stderr, "%s: %d test class(es) with failures\n",
                 qPrintable(QCoreApplication::applicationName()), failed);
    return failed == 0 ? 0 : 1;
}
