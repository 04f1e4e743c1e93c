// "OrvItemvaultCmd exportXML" as a user runs it: the console program started
// as a child, exporting an export profile of one entry over a generated
// assortment of N articles, at a small and a large N, on SQLite and (when
// IV_MARIADB_HOST is set) on MariaDB.
//
//   bench_cmdexport [small [large]]   default 20,000 and 200,000 articles
//                                     (one size: that size alone)
//
// The process runs below a HOME of its own, shared with the program: its
// database profile, the embedded default database (SQLite) and the export
// folder. Both assortments are written into one database before any run;
// each has an export profile of one entry as the console tests make it
// (complete export, no media, the other options as the table gives them).
// Each run publishes to a channel of its own (a first publication each
// time); the runs of the two sizes alternate (BENCH_PASSES, at least three).
// The child's /proc/<pid>/status is sampled every 5 ms: printed per size are
// the peak of its anonymous resident memory (RssAnon: heap and stacks,
// without the database file's mapped pages), its VmHWM, and the median wall
// and CPU time of the run; then the large size's RssAnon peak over the small
// size's (target <= 1.3). BENCH_CMD_PROGRAM names another build of the
// program to run instead.

#include "ArticleGenerator.h"
#include "BenchStats.h"
#include "BenchSupport.h"

#include "db/ORV_Db_Controller.h"
#include "db/profiles/OV_ProfileStore.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

const QString kDbProfile = QStringLiteral("Benchmark");

// The built program, or BENCH_CMD_PROGRAM (another build, for a comparison).
QString program()
{
    const QString other = qEnvironmentVariable("BENCH_CMD_PROGRAM");
    return other.isEmpty() ? QStringLiteral(IV_CMD_PROGRAM) : other;
}

qint64 childrenCpuNs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000000
        + (qint64(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) * 1000;
}

// A field of /proc/<pid>/status in KiB; -1 when unread (the process gone).
qint64 statusKb(const QByteArray &status, const QByteArray &field)
{
    for (const QByteArray &line : status.split('\n')) {
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The highest RssAnon and VmHWM of a child, sampled every 5 ms while it runs.
class ChildSampler
{
public:
    explicit ChildSampler(qint64 pid)
    {
        const QString path = QStringLiteral("/proc/%1/status").arg(pid);
        m_thread = std::thread([this, path] {
            while (!m_stop.load()) {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly)) {
                    const QByteArray status = file.readAll();
                    m_anonKb.store(qMax(m_anonKb.load(), statusKb(status, "RssAnon")));
                    m_hwmKb.store(qMax(m_hwmKb.load(), statusKb(status, "VmHWM")));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~ChildSampler() { stop(); }
    void stop()
    {
        if (m_thread.joinable()) {
            m_stop.store(true);
            m_thread.join();
        }
    }
    double anonMiB() const { return m_anonKb.load() / 1024.0; }
    double hwmMiB() const { return m_hwmKb.load() / 1024.0; }

private:
    std::atomic<qint64> m_anonKb{0};
    std::atomic<qint64> m_hwmKb{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct SizeRuns
{
    int n = 0;
    QUuid assortmentId;
    QUuid entryId;
    QString profileName;
    Bench::Side time;
    QList<double> anonMiB;
    QList<double> hwmMiB;
};

// A generated assortment of n articles with an export profile of one entry
// over it (as the console tests make one).
bool seedSize(ORV_Db_Controller &controller, SizeRuns &size, const QUuid &supplierId)
{
    Orvelo_DB_Connection &connection = controller.connection();
    BenchSql sql(connection);
    ArticleGenerator::Profile profile;
    profile.poolArticles = size.n;
    profile.assortmentPercent = 0;
    profile.seed = quint32(size.n);
    profile.clientId = controller.clientId();
    profile.poolAssortmentId = QUuid::createUuid();
    QElapsedTimer timer;
    timer.start();
    QString error;
    {
        const ArticleGenerator::Dataset data = ArticleGenerator::generate(profile);
        error = ArticleGenerator::write(connection, data);
        size.assortmentId = data.poolAssortmentId;
    }
    const QUuid profileId = QUuid::createUuid();
    size.entryId = QUuid::createUuid();
    size.profileName = QStringLiteral("Export %1").arg(size.n);
    if (error.isEmpty())
        // A code of its own: the next size's assortment is written as a
        // pool as well.
        error = sql.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ?")
                             .arg(sql.quote(QStringLiteral("Assortments")), sql.quote(QStringLiteral("InternalSupplierId")),
                                  sql.quote(QStringLiteral("HerstellerKuerzel")), sql.quote(QStringLiteral("AssortmentID")),
                                  sql.quote(QStringLiteral("Id"))),
                         {supplierId, QStringLiteral("B%1").arg(size.n % 1000), QStringLiteral("B%1").arg(size.n),
                          size.assortmentId});
    if (error.isEmpty())
        error = sql.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                             .arg(sql.quote(QStringLiteral("ExportProfiles")), sql.quote(QStringLiteral("Id")),
                                  sql.quote(QStringLiteral("ClientId")), sql.quote(QStringLiteral("Name"))),
                         {profileId, controller.clientId(), size.profileName});
    if (error.isEmpty())
        error = sql.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (?, ?, ?, ?, 20, 0)")
                             .arg(sql.quote(QStringLiteral("ExportProfileEntries")), sql.quote(QStringLiteral("Id")),
                                  sql.quote(QStringLiteral("ProfileId")), sql.quote(QStringLiteral("Name")),
                                  sql.quote(QStringLiteral("AssortmentId")), sql.quote(QStringLiteral("ExportMode")),
                                  sql.quote(QStringLiteral("MediaExportMode"))),
                         {size.entryId, profileId, QStringLiteral("Eintrag"), size.assortmentId});
    if (!error.isEmpty()) {
        std::fprintf(stderr, "seed %d: %s\n", size.n, qPrintable(error));
        return false;
    }
    std::printf("%d articles generated in %lld ms\n", size.n, timer.elapsed());
    return true;
}

// One run of the program on a channel of its own; the export folder is
// emptied afterwards.
bool runExport(Orvelo_DB_Connection &connection, const QString &home, int pass, SizeRuns &size)
{
    BenchSql sql(connection);
    const QUuid channelId = QUuid::createUuid();
    QString error = sql.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                                 .arg(sql.quote(QStringLiteral("PublishingChannels")), sql.quote(QStringLiteral("Id")),
                                      sql.quote(QStringLiteral("Name")), sql.quote(QStringLiteral("Active"))),
                             {channelId, QStringLiteral("bench %1 %2").arg(size.n).arg(pass), true});
    if (error.isEmpty())
        error = sql.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                             .arg(sql.quote(QStringLiteral("ExportProfileEntries")), sql.quote(QStringLiteral("ChannelId")),
                                  sql.quote(QStringLiteral("Id"))),
                         {channelId, size.entryId});
    if (!error.isEmpty()) {
        std::fprintf(stderr, "channel: %s\n", qPrintable(error));
        return false;
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(home);
    const qint64 cpuBefore = childrenCpuNs();
    QElapsedTimer wall;
    wall.start();
    child.start(program(), {QStringLiteral("exportXML"), size.profileName, kDbProfile});
    if (!child.waitForStarted()) {
        std::fprintf(stderr, "console: not started\n");
        return false;
    }
    ChildSampler sampler(child.processId());
    const bool finished = child.waitForFinished(-1);
    sampler.stop();
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0
        || !output.contains(QStringLiteral("export profile finished"))) {
        std::fprintf(stderr, "console: exit %d: %s\n", child.exitCode(), qPrintable(output.right(800)));
        return false;
    }
    size.time.add(wall.nsecsElapsed(), childrenCpuNs() - cpuBefore);
    size.anonMiB.append(sampler.anonMiB());
    size.hwmMiB.append(sampler.hwmMiB());
    QDir exported(home + QStringLiteral("/ORVDaten/Export"));
    if (exported.exists())
        exported.removeRecursively();
    return true;
}

void printSize(const QString &label, const SizeRuns &size)
{
    const Bench::Spread anon = Bench::spreadOf(size.anonMiB);
    const Bench::Spread hwm = Bench::spreadOf(size.hwmMiB);
    std::printf("%s console export N=%d: peak RssAnon %.1f MiB (%.1f-%.1f), VmHWM %.1f MiB (%.1f-%.1f)\n",
                qPrintable(label), size.n, anon.median, anon.min, anon.max, hwm.median, hwm.min, hwm.max);
    Bench::printSide(label + QStringLiteral(" console export N=%1").arg(size.n), "articles", size.time);
}

bool bench(const QString &label, const OV_DbProfile &dbProfile, const OV_ConnectionText &text, const QString &home,
           const QList<int> &sizes)
{
    const OV_Result<> saved = OV_ProfileStore::save(dbProfile);
    if (!saved) {
        std::fprintf(stderr, "database profile: %s\n", qPrintable(saved.error().message()));
        return false;
    }
    ORV_Db_Controller controller;
    if (!benchOpenDatabase(controller, label, text))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    BenchSql sql(connection);
    const QUuid supplierId = QUuid::createUuid();
    QString error = sql.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                         .arg(sql.quote(QStringLiteral("Supplier")), sql.quote(QStringLiteral("Id")),
                              sql.quote(QStringLiteral("Firstname"))),
                     {supplierId, QStringLiteral("Bench")});
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: supplier: %s\n", qPrintable(label), qPrintable(error));
        return false;
    }
    QList<SizeRuns> runs;
    for (int n : sizes) {
        SizeRuns size;
        size.n = n;
        size.time.rowsPerPass = n;
        if (!seedSize(controller, size, supplierId))
            return false;
        runs.append(size);
    }
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        const auto first = [&] { return runExport(connection, home, pass, runs.first()); };
        const auto last = [&] { return runs.size() < 2 || runExport(connection, home, pass, runs.last()); };
        if (!Bench::alternate(pass, first, last))
            return false;
    }
    for (const SizeRuns &size : std::as_const(runs))
        printSize(label, size);
    if (runs.size() > 1) {
        const double small = Bench::spreadOf(runs.first().anonMiB).median;
        const double large = Bench::spreadOf(runs.last().anonMiB).median;
        const double ratio = small > 0 ? large / small : 0;
        std::printf("%s console export: peak RssAnon N=%d / N=%d = %.2f (target <= 1.3: %s)\n", qPrintable(label),
                    runs.last().n, runs.first().n, ratio, ratio <= 1.3 ? "met" : "NOT met");
    }
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // A HOME of its own, shared with the program started below.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    benchUseHome(home);
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ORVNetwork"));
    QCoreApplication::setApplicationName(QStringLiteral("Itemvault"));
    Itemvault::initialize();
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "data model: %s\n", qPrintable(model));
        return 1;
    }
    const QStringList args = app.arguments();
    QList<int> sizes;
    for (qsizetype i = 1; i < qMin<qsizetype>(args.size(), 3); ++i)
        sizes.append(args.at(i).toInt());
    if (sizes.isEmpty())
        sizes = {20000, 200000};
    for (int n : sizes) {
        if (n <= 0) {
            std::fprintf(stderr, "usage: bench_cmdexport [small [large]]\n");
            return 2;
        }
    }
    bool ok = true;
    if (benchWantsBackend("sqlite")) {
        OV_DbProfile profile;
        profile.name = kDbProfile;
        profile.type = QStringLiteral("SQLITE");
        ok = bench(QStringLiteral("sqlite"), profile, OV_ConnectionText::sqlite(ORV_Db_Controller::defaultSqliteFile()),
                   home.path(), sizes);
    }
    const QString host = qEnvironmentVariable("IV_MARIADB_HOST");
    if (benchWantsBackend("mariadb") && host.isEmpty())
        std::printf("mariadb: skipped (IV_MARIADB_HOST not set; scripts/mariadb-test-server.sh start)\n");
    if (benchWantsBackend("mariadb") && !host.isEmpty()) {
        const int port = qEnvironmentVariableIntValue("IV_MARIADB_PORT");
        const QString user = qEnvironmentVariable("IV_MARIADB_USER");
        const QString password = qEnvironmentVariable("IV_MARIADB_PASSWORD");
        const QString database = benchMariaDbDatabase(QStringLiteral("bench_cmdexport"), host, port, user, password, true);
        if (database.isEmpty())
            return 1;
        OV_DbProfile profile;
        profile.name = kDbProfile;
        profile.type = QStringLiteral("MySQL");
        profile.host = host;
        profile.port = QString::number(port);
        profile.schema = database;
        profile.user = user;
        profile.password = password;
        ok = bench(QStringLiteral("mariadb"), profile, OV_ConnectionText::mySql(host, port, database, user, password),
                   home.path(), sizes)
             && ok;
        benchMariaDbDatabase(QStringLiteral("bench_cmdexport"), host, port, user, password, false);
    }
    return ok ? 0 : 1;
}
