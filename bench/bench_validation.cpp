// Validation speed: N generated articles (argument or BENCH_N, default
// 100000) through the checks of the built-in profile on SQLite, first with
// one worker, then with the list split over one thread per core, each
// slice with its own engine and connection. Prints "<n> check runs/s per core" per worker count, the
// speed-up, the whole run with its report, and a baseline: plain C++
// lambdas over the same loaded articles, one per check, each reading the
// fields its check reads (a field test and a comparison), in every entry
// of the lists and groups the check goes through, which is what the
// script engine's overhead is measured against.
#include "ArticleGenerator.h"
#include "BenchPool.h"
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

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

// CPU seconds of the calling thread (a rate per CPU second holds on a busy
// machine, where the wall clock also counts other processes' turns).
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU seconds of every thread of the process (the slices' threads too).
double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 100000);
    QTemporaryDir dir;
    ORV_Db_Controller controller;
    ArticleGenerator::Dataset data;
    if (!benchSqlitePool(controller, dir, n, data))
        return 1;
    Orvelo_DB_Connection &connection = controller.connection();
    QElapsedTimer clock;
    clock.start();

    // The built-in profile, stored.
    OV_ValidationProfileEntry builtin;
    QString error;
    if (!OV_ValidationProfileFile::read(QStringLiteral(":/files/IV4_Prüfungen_DE.json"), &builtin, &error)) {
        std::fprintf(stderr, "profile: %s\n", qPrintable(error));
        return 1;
    }
    if (builtin.id().isNull())
        builtin.setId(QUuid::createUuid());
    QList<OV_ValidationDefEntry> checks;
    {
        OV_ValidationStore store(connection);
        bool ok = store.saveProfile(builtin);
        for (const OV_ValidationGroup &group : builtin.groups()) {
            ok = ok && store.saveGroup(group) && store.link(builtin.id(), group.id());
            for (const OV_ValidationDefEntry &check : group.entries()) {
                ok = ok && store.saveCheck(check);
                checks << check;
            }
        }
        if (!ok) {
            std::fprintf(stderr, "profile store: %s\n", qPrintable(store.lastError()));
            return 1;
        }
    }
    const QUuid profileId = builtin.id();
    const QUuid assortmentId = data.poolAssortmentId;

    const int cores = std::max(1, QThread::idealThreadCount());

    // The whole run with its report as the runner has it: on a thread of its
    // own with its own connection, one worker and then one per core.
    OV_PathSettings::instance()->setValue(OV_PathSettings::ValidationReport, dir.path());
    for (const int workers : {1, cores}) {
        if (workers == 1 && cores == 1)
            continue;
        onOwnThread(connection, workers, [&](OV_ValidationWorker &worker) {
            QElapsedTimer whole;
            whole.start();
            const QList<OV_ValidationError> findings = worker.loadAssortmentArticles(assortmentId, profileId);
            const QString report = worker.validateAndReport(findings, assortmentId, {profileId}, workers);
            std::printf("whole run, %d worker%s: %.1f s, %lld findings, report %s\n", workers,
                        workers == 1 ? "" : "s", whole.elapsed() / 1000.0, qint64(findings.size()),
                        report.isEmpty() ? "missing" : "written");
        });
    }

    Loaded loaded;
    if (!loadArticles(connection, assortmentId, &loaded)) {
        std::fprintf(stderr, "articles could not be loaded\n");
        return 1;
    }
    std::sort(loaded.articles.begin(), loaded.articles.end(),
              [](const Orvelo_Artikel &l, const Orvelo_Artikel &r) { return l.ean() < r.ean(); });
    const int articleCount = int(loaded.articles.size());
    std::printf("%d articles loaded in %.1f s, %lld checks\n", articleCount, loaded.seconds, qint64(checks.size()));

    // The validation of the loaded list, one worker and then the list split
    // over one thread per core by the worker itself (each slice with its own
    // connection and engine, set up inside the timed part).
    double singleRate = 0;
    for (const int workers : {1, cores}) {
        if (workers == 1 && cores == 1 && singleRate > 0)
            break;
        double wallSeconds = 0;
        double cpuSeconds = 0;
        qint64 totalRuns = 0;
        onOwnThread(connection, workers, [&](OV_ValidationWorker &worker) {
            worker.loadProfiles({profileId});
            QList<Orvelo_Artikel> list = loaded.articles;
            QElapsedTimer t;
            t.start();
            const double cpu = processCpuSeconds();
            worker.validateArticles(list, false);
            wallSeconds = t.nsecsElapsed() / 1e9;
            cpuSeconds = processCpuSeconds() - cpu;
            totalRuns = qint64(list.size()) * qint64(checks.size());
        });
        const double rate = totalRuns / std::max(1e-9, wallSeconds);
        // Cores busy: CPU seconds over wall seconds. Below the worker count
        // the threads waited (a lock, or other processes on a shared machine).
        std::printf("%.0f check runs/s per core (%d worker%s, %.2f s; %.0f per CPU second; %.2f of %d cores busy)\n",
                    rate / workers, workers, workers == 1 ? "" : "s", wallSeconds,
                    totalRuns / std::max(1e-9, cpuSeconds), cpuSeconds / std::max(1e-9, wallSeconds), workers);
        if (workers == 1)
            singleRate = rate;
        else
            std::printf("speed-up %.2f on %d cores (target %.1f)\n", rate / singleRate, cores, 0.7 * cores);
    }

    // Baseline: one C++ lambda per check over the same articles.
    std::vector<std::function<bool(const Orvelo_Artikel &)>> lambdas;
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
    clock.restart();
    const double baselineCpu = threadCpuSeconds();
    qint64 failed = 0;
    for (const Orvelo_Artikel &article : std::as_const(loaded.articles))
        for (const auto &lambda : lambdas)
            failed += lambda(article) ? 0 : 1;
    const double baselineSeconds = std::max(1e-9, clock.nsecsElapsed() / 1e9);
    const double baselineRate = double(articleCount) * double(lambdas.size()) / baselineSeconds;
    const double baselineCpuRate =
        double(articleCount) * double(lambdas.size()) / std::max(1e-9, threadCpuSeconds() - baselineCpu);
    std::printf("%.0f check runs/s per core (C++ lambdas, %lld failed; %.0f per CPU second)\n", baselineRate, failed,
                baselineCpuRate);
    std::printf("engine at %.1f %% of the lambda baseline\n", 100.0 * singleRate / baselineRate);
    return 0;
}
