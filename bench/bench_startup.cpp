// Time from Connect to the shown main window on the embedded SQLite
// database: a first start (new database) and a second start (existing
// database), each in a process of its own with a HOME of its own. Each pass
// starts the program once in a fresh HOME and once in a HOME a start has
// already set up (that start untimed), the two alternating which goes first;
// at least three passes (BENCH_PASSES for more). Prints per start the median
// wall time and the child's CPU time with their spread (min-max).
// Usage: bench_startup [--once <home>]

#include "BenchStats.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "startup/Initialize.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

void useHome(const QString &home)
{
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
}

// One start: what the program does after the login dialog's Connect.
int startOnce(int argc, char *argv[], const QString &home)
{
    useHome(home);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ORVNetwork"));
    QCoreApplication::setApplicationName(QStringLiteral("Itemvault"));
    Itemvault::initialize();
    Bench::Stopwatch watch;
    MainWindow window(QStringLiteral("sqlite"));
    MainController *controller = MainController::instance();
    if (controller->connectionPending()) {
        QEventLoop loop;
        QObject::connect(controller, &MainController::dbConnetedSignal, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    window.show();
    QCoreApplication::processEvents();
    const qint64 wall = watch.wallNs();
    const qint64 cpu = watch.cpuNs();
    if (!controller->isConnected()) {
        std::fprintf(stderr, "bench_startup: not connected\n");
        return 1;
    }
    std::printf("startup_ns %lld %lld\n", static_cast<long long>(wall), static_cast<long long>(cpu));
    return 0;
}

// One start in a child process; its wall and CPU time go to side (when given).
bool runChild(const QString &home, Bench::Side *side)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once"), home});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "%s", child.readAllStandardError().constData());
        return false;
    }
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("startup_ns (\\d+) (\\d+)"))
                                          .match(QString::fromUtf8(child.readAllStandardOutput()));
    if (!m.hasMatch())
        return false;
    if (side)
        side->add(m.captured(1).toLongLong(), m.captured(2).toLongLong());
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2 && qstrcmp(argv[1], "--once") == 0)
        return startOnce(1, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    Bench::Side first;
    Bench::Side second;
    first.rowsPerPass = second.rowsPerPass = 1;
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        QTemporaryDir fresh;
        QTemporaryDir used;
        // The second start's HOME gets its database from an untimed start.
        const bool ok = runChild(used.path(), nullptr)
                        && Bench::alternate(
                            pass, [&] { return runChild(fresh.path(), &first); },
                            [&] { return runChild(used.path(), &second); });
        if (!ok) {
            std::printf("bench_startup: a start failed\n");
            return 1;
        }
    }
    Bench::printSide(QStringLiteral("startup first start (new SQLite database)"), "starts", first);
    Bench::printSide(QStringLiteral("startup second start"), "starts", second);
    std::printf("startup second start: median %.0f ms (target: under 1000 ms)\n", second.ms().median);
    return 0;
}
