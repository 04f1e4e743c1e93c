// Time from Connect to the shown main window on the embedded SQLite
// database: a first start (new database) and a second start (existing
// database), each in a process of its own with one HOME.
// Usage: bench_startup [--once <home>]

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "startup/Initialize.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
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
    QElapsedTimer timer;
    timer.start();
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
    const qint64 ms = timer.elapsed();
    if (!controller->isConnected()) {
        std::fprintf(stderr, "bench_startup: not connected\n");
        return 1;
    }
    std::printf("startup_ms %lld\n", static_cast<long long>(ms));
    return 0;
}

qint64 runChild(const QString &home)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once"), home});
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s", child.readAllStandardError().constData());
        return -1;
    }
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("startup_ms (\\d+)"))
                                          .match(QString::fromUtf8(child.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2 && qstrcmp(argv[1], "--once") == 0)
        return startOnce(1, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    const qint64 first = runChild(home.path());
    const qint64 second = runChild(home.path());
    if (first < 0 || second < 0) {
        std::printf("bench_startup: a start failed\n");
        return 1;
    }
    std::printf("startup first start (new SQLite database): %lld ms\n", static_cast<long long>(first));
    std::printf("startup second start: %lld ms (target: under 1000 ms)\n", static_cast<long long>(second));
    return 0;
}
