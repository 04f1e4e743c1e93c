#include "TestMain.h"

#include "core/Init.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <cstdio>
#include <memory>

namespace IvTest {
std::vector<std::pair<const char *, Factory>> &registry()
{
    static std::vector<std::pair<const char *, Factory>> r;
    return r;
}
} // namespace IvTest

// Runs every registered test class; "-class Name" (repeatable) restricts the
// run, every other argument goes to QTest (e.g. a test function name).
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    Itemvault::initialize();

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
    for (auto &[name, factory] : IvTest::registry()) {
        if (!only.isEmpty() && !only.contains(QLatin1String(name)))
            continue;
        std::unique_ptr<QObject> obj(factory());
        failed += QTest::qExec(obj.get(), args);
    }
    std::fprintf(stderr, "%s: %d test class(es) with failures\n",
                 qPrintable(QCoreApplication::applicationName()), failed);
    return failed == 0 ? 0 : 1;
}
