// Validation speed: N generated articles (argument or BENCH_N, default
// 100000) through the checks of the built-in profile, on SQLite and (with
// IV_MARIADB_HOST) MariaDB. Per back end: the whole run with its report as
// the runner has it (one worker per core, up to BENCH_WORKERS, default 4),
// then over the loaded list, made outside the timers, alternated passes of
// one worker against a baseline of plain C++ lambdas, one per check, each
// reading the fields its check reads (a field test and a comparison) in
// every entry of the lists and groups the check goes through, which is
// what the script engine's overhead is measured against; and the list split
// over the threads by the worker itself (each slice with its own
// connection and engine, set up inside the timed part) against one worker.
// Prints the median and spread of every figure, with CPU time, and the
// engine's check runs per CPU second beside those per second of wall time.
// BENCH_ONE_WORKER=1 times the one worker only (for a profiler).
#include "ArticleGenerator.h"
#include "BenchPool.h"
#include "BenchStats.h"
#include "BenchSupport.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "startup/Initialize.h"
#include "validation/OV_ValidationProfileFile.h"
#include "validation/OV_ValidationStore.h"
#include "validation/OV_ValidationWorker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Runs work with a worker of the given thread count on a thread of its own
// over a clone of the connection, as a job of the programs does.
void onOwnThread(const Orvelo_DB_Connection &connection, int workers,
                 const std::function<void(OV_ValidationWorker &)> &work)
{
    std::thread([&] {
        Orvelo_DB_Connection own = connection;
        const QString name = own.cloneConnection();
        {
            OV_ValidationWorker worker;
            worker.setDbConnection(own);
            worker.setWorkerCount(workers);
            work(worker);
        }
        own = Orvelo_DB_Connection();
        if (!name.isEmpty())
            QSqlDatabase::removeDatabase(name);
    }).join();
}

struct Loaded
{
    QList<Orvelo_Artikel> articles;
    double seconds = 0;
};

// The stored profile's checks as the worker reads them (a fresh worker per
// thread: engines do not cross threads).
bool loadArticles(const Orvelo_DB_Connection &connection, const QUuid &assortmentId, Loaded *out)
{
    OV_ValidationWorker worker;
    worker.setDbConnection(connection);
    Orvelo_Assortment assortment;
    assortment.setId(assortmentId);
    QHash<QString, Orvelo_Artikel> loaded;
    QElapsedTimer clock;
    clock.start();
    if (!worker.prepareAssortment(assortment, &loaded, true, true, false, 1))
        return false;
    out->seconds = clock.elapsed() / 1000.0;
    out->articles = loaded.values();
    return true;
}

// The names a check script passes to one of its calls, e.g. getData('...').
QStringList namesOf(const QString &script, const QString &call)
{
    const QRegularExpression pattern(call + QStringLiteral("\\(\\s*['\"]([A-Za-z0-9_]+)['\"]"));
    QStringList names;
    auto it = pattern.globalMatch(script);
    while (it.hasNext())
        names << it.next().captured(1);
    names.removeDuplicates();
    return names;
}

// A field read as a check reads it: present, not empty, not too long.
bool fieldHolds(const OrveloItem &item, const QString &field)
{
    const QVariant value = item.value(field);
    return value.isValid() && !value.toString().isEmpty() && value.toString().size() <= 4000;
}

using Lambda = std::function<bool(const Orvelo_Artikel &)>;

// One lambda per check: the fields its script reads, in the entries of the
// lists and groups it goes through.
std::vector<Lambda> lambdasOf(const QList<OV_ValidationDefEntry> &checks)
{
    std::vector<Lambda> lambdas;
    for (const OV_ValidationDefEntry &check : checks) {
        QStringList fields = namesOf(check.finalScript(), QStringLiteral("getData"));
        if (fields.isEmpty())
            fields << QStringLiteral("EAN");
        const QStringList lists = namesOf(check.finalScript(), QStringLiteral("getList"));
        QList<int> groups;
        for (const QString &group : namesOf(check.finalScript(), QStringLiteral("getGroup"))) {
            if (OV_DataObjectManager::instance()->hasDataDef(group))
                groups << OV_DataObjectManager::instance()->dataDefNo(group);
        }
        lambdas.emplace_back([fields, lists, groups](const Orvelo_Artikel &article) {
            const auto holds = [&fields](const OrveloItem &item) {
                return std::all_of(fields.cbegin(), fields.cend(),
                                   [&item](const QString &field) { return fieldHolds(item, field); });
            };
            // A check over lists reads its fields in their entries.
            if (lists.isEmpty() && groups.isEmpty())
                return holds(article);
            for (const QString &list : lists) {
                const QList<OrveloItem> entries = article.list(list);
                if (!std::all_of(entries.cbegin(), entries.cend(), holds))
                    return false;
            }
            for (int group : groups) {
                const QList<OV_GroupItem> entries = article.groupsOf(group);
                if (!std::all_of(entries.cbegin(), entries.cend(), holds))
                    return false;
            }
            return true;
        });
    }
    return lambdas;
}

// The built-in profile, stored; its checks in checks.
bool storeBuiltinProfile(Orvelo_DB_Connection &connection, QUuid *profileId, QList<OV_ValidationDefEntry> *checks)
{
    const OV_Result<OV_ValidationProfileEntry> read = OV_ValidationProfileFile::read(QStringLiteral(":/files/IV4_Prüfungen_DE.json"));
    if (!read) {
        std::fprintf(stderr, "profile: %s\n", qPrintable(read.errorMessage()));
        return false;
    }
    OV_ValidationProfileEntry builtin = *read;
    if (builtin.id().isNull())
        builtin.setId(QUuid::createUuid());
    OV_ValidationStore store(connection);
    OV_Result<> stored = store.saveProfile(builtin);
    for (const OV_ValidationGroup &group : builtin.groups()) {
        if (stored)
            stored = store.saveGroup(group);
        if (stored)
            stored = store.link(builtin.id(), group.id());
        for (const OV_ValidationDefEntry &check : group.entries()) {
            if (stored)
                stored = store.saveCheck(check);
            checks->append(check);
        }
    }
    if (!stored)
        std::fprintf(stderr, "profile store: %s\n", qPrintable(stored.errorMessage()));
    *profileId = builtin.id();
    return stored.ok();
}

// "<label> N check runs/s per core (...)" from a side's median.
void printPerCore(const QString &label, const Bench::Side &side, int workers)
{
    const Bench::Spread rate = side.rate();
    const Bench::Spread cpu = side.cpuMs();
    const Bench::Spread wall = side.ms();
    std::printf("%s: %.0f check runs/s per core (%.0f-%.0f), %d worker%s, %.2f of %d cores busy\n",
                qPrintable(label), rate.median / workers, rate.min / workers, rate.max / workers, workers,
                workers == 1 ? "" : "s", cpu.median / std::max(1e-9, wall.median), workers);
    // The same runs over the CPU time of each pass: the time the threads
    // waited for a core (taken by other processes) is left out of this one.
    QList<double> perCpuSecond;
    for (qint64 ns : side.cpuNs)
        perCpuSecond.append(ns > 0 ? side.rowsPerPass * 1e9 / ns : 0.0);
    const Bench::Spread own = Bench::spreadOf(perCpuSecond);
    std::printf("%s: %.0f check runs per CPU second (%.0f-%.0f), %d worker%s\n", qPrintable(label), own.median,
                own.min, own.max, workers, workers == 1 ? "" : "s");
}

bool runBackend(const QString &label, const OV_ConnectionText &text, int n)
{
    QTemporaryDir dir;
    ORV_Db_Controller controller;
    ArticleGenerator::Dataset data;
    if (!benchPool(controller, label, text, n, data))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    QUuid profileId;
    QList<OV_ValidationDefEntry> checks;
    if (!storeBuiltinProfile(connection, &profileId, &checks))
        return false;
    const QUuid assortmentId = data.poolAssortmentId;
    const int cores = std::max(1, qEnvironmentVariableIntValue("BENCH_WORKERS") > 0
                                      ? qEnvironmentVariableIntValue("BENCH_WORKERS")
                                      : std::min(4, QThread::idealThreadCount()));

    const bool oneWorkerOnly = qEnvironmentVariableIntValue("BENCH_ONE_WORKER") == 1;
    // The whole run with its report as the runner has it: on a thread of its
    // own with its own connection.
    OV_PathSettings::instance()->setValue(OV_PathSettings::ValidationReport, dir.path());
    bool reported = true;
    if (!oneWorkerOnly) {
        Bench::Side whole;
        qint64 wholeFindings = -1;
        for (int pass = 0; pass < Bench::passes(); ++pass) {
            onOwnThread(connection, cores, [&](OV_ValidationWorker &worker) {
                Bench::Stopwatch watch;
                const QList<OV_ValidationError> findings = worker.loadAssortmentArticles(assortmentId, profileId);
                const QString report = worker.validateAndReport(findings, assortmentId, {profileId}, cores);
                whole.add(watch);
                reported = reported && !report.isEmpty() && (wholeFindings < 0 || wholeFindings == findings.size());
                wholeFindings = findings.size();
            });
        }
        whole.rowsPerPass = n;
        Bench::printSide(label + QStringLiteral(" whole run with report, %1 workers").arg(cores), "articles", whole);
        std::printf("%s whole run: %lld findings, report %s\n", qPrintable(label), wholeFindings,
                    reported ? "written, findings alike in every pass" : "MISSING or findings differ");
    }

    Loaded loaded;
    if (!loadArticles(connection, assortmentId, &loaded)) {
        std::fprintf(stderr, "articles could not be loaded\n");
        return false;
    }
    std::sort(loaded.articles.begin(), loaded.articles.end(),
              [](const Orvelo_Artikel &l, const Orvelo_Artikel &r) { return l.ean() < r.ean(); });
    const qint64 runs = qint64(loaded.articles.size()) * qint64(checks.size());
    std::printf("%s: %lld articles loaded in %.1f s, %lld checks\n", qPrintable(label),
                qint64(loaded.articles.size()), loaded.seconds, qint64(checks.size()));

    const std::vector<Lambda> lambdas = lambdasOf(checks);
    Bench::Side single, parallel, baseline;
    single.rowsPerPass = parallel.rowsPerPass = baseline.rowsPerPass = runs;
    qint64 singleFindings = -1;
    qint64 parallelFindings = -1;
    qint64 failed = 0;
    // A worker of count threads over a copy of the list; the copy and the
    // loaded profile outside the timer.
    const auto engineSide = [&](int count, Bench::Side &side, qint64 &found) {
        onOwnThread(connection, count, [&](OV_ValidationWorker &worker) {
            worker.loadProfiles({profileId});
            QList<Orvelo_Artikel> list = loaded.articles;
            list.detach();
            Bench::Stopwatch watch;
            found = worker.validateArticles(list, false).size();
            side.add(watch);
        });
        return true;
    };
    const auto lambdaSide = [&] {
        Bench::Stopwatch watch;
        failed = 0;
        for (const Orvelo_Artikel &article : std::as_const(loaded.articles))
            for (const Lambda &lambda : lambdas)
                failed += lambda(article) ? 0 : 1;
        baseline.add(watch);
        return true;
    };
    if (oneWorkerOnly) {
        for (int pass = 0; pass < Bench::passes(); ++pass)
            engineSide(1, single, singleFindings);
        Bench::printSide(label + QStringLiteral(" engine, 1 worker"), "check runs", single);
        printPerCore(label + QStringLiteral(" engine"), single, 1);
        std::printf("%s: %lld findings with 1 worker\n", qPrintable(label), singleFindings);
        return true;
    }
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        Bench::alternate(pass, [&] { return engineSide(1, single, singleFindings); }, lambdaSide);
        if (cores > 1)
            engineSide(cores, parallel, parallelFindings);
    }
    Bench::printSide(label + QStringLiteral(" engine, 1 worker"), "check runs", single);
    Bench::printSide(label + QStringLiteral(" C++ lambdas"), "check runs", baseline);
    Bench::printRatio(label + QStringLiteral(" engine over lambdas"), single, baseline);
    printPerCore(label + QStringLiteral(" engine"), single, 1);
    std::printf("%s: %lld findings with 1 worker, %lld lambda checks failed\n", qPrintable(label), singleFindings,
                failed);
    if (cores > 1) {
        Bench::printSide(label + QStringLiteral(" engine, %1 workers").arg(cores), "check runs", parallel);
        printPerCore(label + QStringLiteral(" engine"), parallel, cores);
        Bench::printRatio(label + QStringLiteral(" speed-up on %1 workers (target %2)").arg(cores).arg(0.7 * cores),
                          parallel, single);
        if (parallelFindings != singleFindings) {
            std::fprintf(stderr, "%s: %lld findings with %d workers, %lld with one\n", qPrintable(label),
                         parallelFindings, cores, singleFindings);
            return false;
        }
    }
    return reported;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 100000);
    const bool ok = benchOnEachBackend(QStringLiteral("bench_validation"),
                                       [n](const QString &label, const OV_ConnectionText &text) {
                                           return runBackend(label, text, n);
                                       });
    return ok ? 0 : 1;
}
