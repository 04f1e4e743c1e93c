// A CSV import by profile started in the import job dialog (offscreen, its
// progress shown row by row) against the same import by the console
// program, on SQLite.
//
//   bench_importdialog [N]   N articles (argument, else BENCH_N, else 100,000)
//
// The supplier file, the profile and its mapping are those of bench_import.
// The process runs below a HOME of its own: the console program started as
// a child reads the same database profile ("Lokal", the embedded default
// database) and the same import profile. Each side runs three passes
// (BENCH_PASSES for more) on emptied article tables, alternating which goes
// first; every pass's row counts are checked against the first pass's.
// The dialog's time runs from loading the profile to the end of the job;
// the console's is the whole run of the program (start, connection and
// import). Printed: median time and rate per side, CPU time (the dialog's
// process with its worker thread; the program's from its resource usage)
// and the ratio (console time / dialog time).

#include "app/MainApp.h"
#include "BenchImportData.h"
#include "BenchStats.h"
#include "BenchSupport.h"

#include "db/profiles/OV_ProfileStore.h"
#include "gui/import/ImportCsvDialog.h"
#include "import/OV_ImportCSVController.h"
#include "startup/Initialize.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

using namespace BenchImport;

const QString kDbProfile = QStringLiteral("Lokal");
const QString kImportProfile = QStringLiteral("Lieferant");

// Runs events until done() holds or timeoutMs passes; a timer wakes the
// loop so the deadline is seen when no event arrives.
bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(200);
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

qint64 childrenCpuNs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000000
        + (qint64(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) * 1000;
}

// The job dialog as a user drives it: the profile's rows load, "Start
// Import" runs them, the dialog waits until the job ends.
bool runDialog(OV_ImportCSVController &controller, const QUuid &profileId, Bench::Side &side)
{
    ImportCsvDialog dialog(&controller);
    dialog.show();
    auto *start = dialog.findChild<QPushButton *>(QStringLiteral("btImportButton"));
    Bench::Stopwatch watch;
    dialog.loadProfile(profileId);
    const int limit = 3600 * 1000;
    if (!waitUntil([&] { return dialog.isFinished() || start->isEnabled(); }, limit) || dialog.isFinished()) {
        std::fprintf(stderr, "dialog: the profile's rows did not load\n");
        return false;
    }
    start->click();
    if (!waitUntil([&] { return dialog.isFinished(); }, limit)) {
        std::fprintf(stderr, "dialog: the import did not end\n");
        return false;
    }
    side.add(watch);
    dialog.done(QDialog::Accepted);
    return true;
}

// The console program's import of the same profile.
bool runConsole(const QString &source, const QString &logs, Bench::Side &side)
{
    QProcess child;
    // Its progress lines are kept, and shown only when the run fails.
    child.setProcessChannelMode(QProcess::MergedChannels);
    const qint64 cpuBefore = childrenCpuNs();
    QElapsedTimer wall;
    wall.start();
    child.start(QStringLiteral(IV_CMD_PROGRAM),
                {QStringLiteral("import"), kImportProfile, kDbProfile, QStringLiteral("-s"), source,
                 QStringLiteral("-l"), logs});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "console: exit %d: %s\n", child.exitCode(),
                     qPrintable(QString::fromLocal8Bit(child.readAllStandardOutput()).right(500)));
        return false;
    }
    side.add(wall.nsecsElapsed(), childrenCpuNs() - cpuBefore);
    return true;
}

bool bench(const QString &home, qint64 n)
{
    const QString source = home + QStringLiteral("/quelle");
    const QString logs = home + QStringLiteral("/log");
    QDir().mkpath(source);
    QDir().mkpath(logs);
    if (!writeSource(source + QStringLiteral("/lieferung.csv"), n)) {
        std::fprintf(stderr, "cannot write the supplier file\n");
        return false;
    }
    ORV_Db_Controller controller;
    if (!benchOpenDatabase(controller, QStringLiteral("sqlite"),
                           OV_ConnectionText::sqlite(ORV_Db_Controller::defaultSqliteFile())))
        return false;
    OV_DbProfile profile;
    profile.name = kDbProfile;
    profile.type = QStringLiteral("SQLITE");
    const OV_Result<> saved = OV_ProfileStore::save(profile);
    if (!saved) {
        std::fprintf(stderr, "database profile: %s\n", qPrintable(saved.error().message()));
        return false;
    }
    QUuid poolId;
    QUuid targetId;
    const QUuid profileId = prepare(controller, source, &poolId, &targetId);
    if (profileId.isNull())
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    OV_ImportCSVController csv;
    csv.setDbConnection(connection);
    csv.setClientId(controller.clientId());
    csv.setPoolId(poolId);
    csv.setLogFolder(logs);

    Bench::Side dialog;
    Bench::Side console;
    dialog.rowsPerPass = console.rowsPerPass = n;
    QList<int> counts;
    const auto checked = [&](const char *side) {
        const QList<int> found = tableCounts(connection);
        if (counts.isEmpty())
            counts = found;
        return sameCounts(QStringLiteral("sqlite"), side, counts, found);
    };
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        const auto own = [&] {
            return clearArticles(connection) && runDialog(csv, profileId, dialog) && checked("dialog");
        };
        const auto plain = [&] {
            return clearArticles(connection) && runConsole(source, logs, console) && checked("console");
        };
        if (!Bench::alternate(pass, own, plain))
            return false;
    }
    std::printf("sqlite: %lld articles per pass; rows: %s\n", static_cast<long long>(n), qPrintable(countsText(counts)));
    Bench::printSide(QStringLiteral("sqlite import dialog"), "articles", dialog);
    Bench::printSide(QStringLiteral("sqlite console import"), "articles", console);
    Bench::printRatio(QStringLiteral("sqlite"), dialog, console);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // A HOME of its own, shared with the console program started below:
    // settings, database profile and the embedded default database.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    benchUseHome(home);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ORVNetwork"));
    QCoreApplication::setApplicationName(QStringLiteral("Itemvault"));
    Itemvault::initialize();
    // As the program: its style sheet and animation filter.
    applyDesktopLook(app);
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "data model: %s\n", qPrintable(model));
        return 1;
    }
    const qint64 n = benchRowCount(app.arguments(), 100000);
    if (n <= 0) {
        std::fprintf(stderr, "usage: bench_importdialog [N]\n");
        return 2;
    }
    return bench(home.path(), n) ? 0 : 1;
}
