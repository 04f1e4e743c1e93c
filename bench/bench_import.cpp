// Import of a supplier file by import profile, end to end, against a raw
// baseline, on SQLite and (when IV_MARIADB_HOST is set) on MariaDB.
//
//   bench_import [N]             N articles (argument, else BENCH_N, else 100,000)
//                                BENCH_PHASE=import: only the first import,
//                                BENCH_PHASE=reimport: import, then only the
//                                re-import measured (each for a profile)
//                                BENCH_PERF_CONTROL=FIFO: "enable" is written
//                                there when the measured phase starts (for
//                                perf record -D -1 --control fifo:FIFO)
//   bench_import --example DIR   sets up the README's console example: sample
//                                files in DIR, the profile "Lieferant" in the
//                                desktop program's SQLite database and the
//                                database profile "Lokal" of kind "SQLITE"
//
// The file has an EAN and 19 further columns: a name, a text, a status that
// goes through a replace list and a number that is calculated. Profile and
// mapping come from the committed fixture bench_import_profile.json. The
// raw baseline splits the same file plainly and inserts the rows the import
// wrote (pool articles, their references and the history rows) with prepared
// multi-row INSERTs in one transaction. Printed: both rates, a "ratio" line
// per back end (raw time / import time), the time of an unchanged re-import
// (which writes no row), the same three as CPU times of this process (the
// server's work on MariaDB not included) and the peak memory of the import.

#include "ArticleGenerator.h"
#include "BenchSupport.h"
#include "ImportProfileSeed.h"

#include "core/items/Orvelo_Assortment.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TransactionScope.h"
#include "db/profiles/OV_ProfileStore.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportCSVWorker.h"
#include "startup/Initialize.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <QTextStream>

#include <cstdio>
#include <ctime>

namespace {

const int kColumns = 20;
const QStringList kFieldOrder{
    QStringLiteral("ARTIKELNAME"), QStringLiteral("ARTIKELNUMMERHST"), QStringLiteral("TEXT1"), QStringLiteral("TEXT2"),
    QStringLiteral("MARKENNAME"), QStringLiteral("STATUS"), QStringLiteral("FARBE"), QStringLiteral("MARKETINGNAME"),
    QStringLiteral("BONTEXT"), QStringLiteral("BONKURZTEXT"), QStringLiteral("KONFEKTIONSGROESSE"),
    QStringLiteral("ISBN"), QStringLiteral("ISSN"), QStringLiteral("HERSTELLER"), QStringLiteral("KATALOGSEITE"),
    QStringLiteral("BESTELLMENGEMIN"), QStringLiteral("FUELLMENGE"), QStringLiteral("FUELLMENGENEINHEIT"),
    QStringLiteral("AUSLAUFDATUM")};

QString fixture()
{
    return QStringLiteral(IV_BENCH_IMPORT_FIXTURE);
}

// One line of the supplier file.
QStringList sourceRow(qint64 i)
{
    static const char *status[] = {"A", "B", "C"};
    QStringList row;
    row << ArticleGenerator::gtin13(4012345000000LL / 10 + i);
    row << QStringLiteral("Artikel %1 – Kühn & Söhne").arg(i) << QStringLiteral("N-%1").arg(i)
        << QStringLiteral("Beschreibung %1: Edelstahl, spülmaschinenfest ✓").arg(i)
        << QStringLiteral("Zweiter Text %1").arg(i % 1000) << QStringLiteral("Würth-Ähnlich")
        << QString::fromLatin1(status[i % 3]) << QStringLiteral("Grün") << QStringLiteral("Marke %1").arg(i % 97)
        << QStringLiteral("Bon %1").arg(i) << QStringLiteral("B%1").arg(i % 1000) << QStringLiteral("XL")
        << QStringLiteral("978%1").arg(i % 1000000000, 10, 10, QLatin1Char('0'))
        << QStringLiteral("%1").arg(i % 10000, 8, 10, QLatin1Char('0')) << QStringLiteral("Kühn GmbH")
        << QStringLiteral("S. %1").arg(i % 400) << QStringLiteral("%1,%2").arg(i % 100).arg(i % 100, 2, 10, QLatin1Char('0'))
        << QStringLiteral("0.75") << QStringLiteral("L")
        << QDate(2027, 1, 1).addDays(i % 365).toString(QStringLiteral("dd.MM.yyyy"));
    return row;
}

bool writeSource(const QString &path, qint64 n)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    out << QStringLiteral("GTIN;") << kFieldOrder.join(QLatin1Char(';')) << '\n';
    for (qint64 i = 0; i < n; ++i)
        out << sourceRow(i).join(QLatin1Char(';')) << '\n';
    out.flush();
    return file.error() == QFile::NoError;
}

// CPU time of the process in ns: on a busy machine the wall times vary with
// the load, the CPU times much less.
qint64 cpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

qint64 statusKb(const char *field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void resetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

int count(Orvelo_DB_Connection &connection, const QString &table)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlQuery q(connection.database());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + d.quote(table)) && q.next() ? q.value(0).toInt() : -1;
}

// The pool, a supplier assortment and the profile; the profile id.
QUuid prepare(ORV_Db_Controller &controller, const QString &source, QUuid *poolId, QUuid *targetId)
{
    Orvelo_DB_Connection &connection = controller.connection();
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(connection);
    *poolId = assortments.poolAssortmentId(controller.clientId());
    for (auto [id, code] : {std::pair<QUuid *, QString>{poolId, QStringLiteral("POOL")},
                            std::pair<QUuid *, QString>{targetId, QStringLiteral("LIEFERANT")}}) {
        if (!id->isNull())
            continue;
        const QList<Orvelo_Assortment> found =
            assortments.select({code, controller.clientId()}, Orvelo_Assortment_Db_Object::ByAssortmentIdAndClient);
        if (!found.isEmpty()) {
            *id = found.first().id();
            continue;
        }
        Orvelo_Assortment a;
        a.setId(QUuid::createUuid());
        a.setGln(code);
        a.setClientId(controller.clientId());
        a.setName(code == QLatin1String("POOL") ? QStringLiteral("Artikelpool") : QStringLiteral("Lieferant – Beispiel"));
        if (!assortments.insertAssortment(a)) {
            std::fprintf(stderr, "assortment: %s\n", qPrintable(assortments.lastError()));
            return QUuid();
        }
        *id = a.id();
    }
    ImportProfileSeed::Options options;
    options.assortmentId = *targetId;
    options.importPath = source;
    ImportProfileSeed::Seeded seeded;
    const QString error = ImportProfileSeed::seed(connection, options, &seeded, fixture());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "profile: %s\n", qPrintable(error));
        return QUuid();
    }
    return seeded.profileId;
}

// Tells a profiler waiting on BENCH_PERF_CONTROL that the phase to profile
// starts now.
void startProfile()
{
    const QString control = qEnvironmentVariable("BENCH_PERF_CONTROL");
    if (control.isEmpty())
        return;
    QFile fifo(control);
    if (fifo.open(QIODevice::WriteOnly)) {
        fifo.write("enable\n");
        fifo.flush();
    }
}

// Runs the profile; its time in ns, or -1 after printing why it failed.
qint64 runImport(ORV_Db_Controller &controller, const QUuid &profileId, const QUuid &poolId, const QString &logs)
{
    OV_ImportCSVWorker worker;
    worker.setDbConnection(controller.connection());
    worker.setClientId(controller.clientId());
    worker.setPoolId(poolId);
    worker.setLogFolder(logs);
    // For a profile of the import: the heap when the rows of the file are
    // read, when each job row ends (the file's articles built, the save).
    if (qEnvironmentVariable("BENCH_PHASE") == QLatin1String("import")) {
        QObject::connect(&worker, &OV_ImportWorker::progressInfo, [](const QUuid &, const OV_WorkerInfo &info) {
            if (info.type() == OV_WorkerInfo::RowState && !info.text().isEmpty())
                std::printf("  heap when the file's rows are read: %.1f MB\n", statusKb("RssAnon") / 1024.0);
            else if (info.type() == OV_WorkerInfo::RowFinished)
                std::printf("  heap after job row %d: %.1f MB\n", info.value2(), statusKb("RssAnon") / 1024.0);
        });
    }
    QElapsedTimer timer;
    timer.start();
    QList<OV_ImportCsvEntry> rows;
    if (!worker.buildJobRows(profileId, rows) || !worker.runEntries(rows)) {
        std::fprintf(stderr, "import failed: %d errors", worker.jobErrorCount());
        if (!worker.runErrors().isEmpty())
            std::fprintf(stderr, ", first: %s", qPrintable(worker.runErrors().first().message()));
        std::fprintf(stderr, "\n");
        return -1;
    }
    return timer.nsecsElapsed();
}

// Inserts rows (column -> value) with prepared multi-row INSERTs.
bool insertRows(QSqlDatabase &db, const OV_SqlDialect &d, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows)
{
    const int perStatement = qMax(1, 4000 / int(columns.size()));
    QStringList quoted;
    for (const QString &c : columns)
        quoted << d.quote(c);
    QString one = QStringLiteral("(");
    for (qsizetype c = 0; c < columns.size(); ++c)
        one += c == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    one += QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(d.quote(table), quoted.join(QLatin1Char(',')));
    auto sqlFor = [&head, &one](int k) {
        QString sql = head;
        for (int r = 0; r < k; ++r) {
            if (r > 0)
                sql += QLatin1Char(',');
            sql += one;
        }
        return sql;
    };
    QSqlQuery full(db);
    if (!full.prepare(sqlFor(perStatement))) {
        std::fprintf(stderr, "raw prepare: %s\n", qPrintable(full.lastError().text()));
        return false;
    }
    for (qsizetype from = 0; from < rows.size(); from += perStatement) {
        const int k = int(qMin<qsizetype>(perStatement, rows.size() - from));
        QSqlQuery partial(db);
        QSqlQuery &q = k == perStatement ? full : partial;
        if (k != perStatement && !q.prepare(sqlFor(k)))
            return false;
        int pos = 0;
        for (int r = 0; r < k; ++r) {
            for (const QVariant &v : rows.at(from + r))
                q.bindValue(pos++, v);
        }
        if (!q.exec()) {
            std::fprintf(stderr, "raw insert: %s\n", qPrintable(q.lastError().text()));
            return false;
        }
    }
    return true;
}

// Splits the file plainly and writes the same rows as the import (pool
// rows, references, history rows); its time in ns, or -1.
qint64 runRaw(Orvelo_DB_Connection &connection, const QString &path, const QUuid &poolId, const QUuid &targetId,
              int historyRows)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlDatabase &db = connection.database();
    const QSqlRecord history = db.record(QStringLiteral("Articlehistory"));
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QTextStream in(&file);
    in.readLine();
    // The pool rows first and their references after them, as imported.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList columns{QStringLiteral("Id"), QStringLiteral("AssortmentId"), QStringLiteral("BaseArticleId"),
                        QStringLiteral("EAN"), QStringLiteral("ArticleState"), QStringLiteral("Deleted"),
                        QStringLiteral("CreateDate"), QStringLiteral("LastChanged")};
    columns += kFieldOrder;
    QList<QVariantList> pool;
    QList<QVariantList> refs;
    QString line;
    while (in.readLineInto(&line)) {
        const QStringList cells = line.split(QLatin1Char(';'));
        const QUuid id = QUuid::createUuid();
        QVariantList row{d.uuidValue(id), d.uuidValue(poolId), QVariant(), cells.at(0), 1, false, now, now};
        // The values as the import stores them: the status through its
        // replace list, the calculated number, the number and the date.
        for (int c = 1; c < kColumns; ++c) {
            const QString &field = kFieldOrder.at(c - 1);
            const QString cell = cells.value(c);
            if (field == QLatin1String("STATUS"))
                row << (cell == QLatin1String("A") ? QStringLiteral("10")
                        : cell == QLatin1String("B") ? QStringLiteral("91E") : QStringLiteral("20"));
            else if (field == QLatin1String("BESTELLMENGEMIN"))
                row << QString(cell).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() * 1.19;
            else if (field == QLatin1String("FUELLMENGE"))
                row << cell.toDouble();
            else if (field == QLatin1String("AUSLAUFDATUM"))
                row << QDateTime(QDate::fromString(cell, QStringLiteral("dd.MM.yyyy")), QTime());
            else
                row << cell;
        }
        pool << row;
        QVariantList ref{d.uuidValue(QUuid::createUuid()), d.uuidValue(targetId), d.uuidValue(id), cells.at(0), 1,
                         false, now, now};
        for (int c = 1; c < kColumns; ++c)
            ref << QVariant();
        refs << ref;
    }
    // Only the columns the article table has (the import drops the others).
    const QSqlRecord article = db.record(QStringLiteral("Article"));
    QList<int> keep;
    QStringList stored;
    for (int c = 0; c < columns.size(); ++c) {
        if (article.contains(columns.at(c))) {
            keep << c;
            stored << columns.at(c);
        }
    }
    for (QList<QVariantList> *list : {&pool, &refs}) {
        for (QVariantList &row : *list) {
            QVariantList kept;
            for (int c : std::as_const(keep))
                kept << row.at(c);
            row = kept;
        }
    }
    columns = stored;
    QStringList historyColumns;
    QList<int> historyIndex;
    for (int c = 0; c < columns.size(); ++c) {
        if (history.contains(columns.at(c))) {
            historyColumns << columns.at(c);
            historyIndex << c;
        }
    }
    // History rows: the article's columns with the change date and id.
    historyColumns << QStringLiteral("ChangeDate") << QStringLiteral("ChangeId");
    const QVariant changeId = d.uuidValue(QUuid::createUuid());
    QList<QVariantList> historyList;
    for (int h = 0; h < historyRows && !pool.isEmpty(); ++h) {
        const QVariantList &source = h < pool.size() ? pool.at(h) : refs.at((h - pool.size()) % refs.size());
        QVariantList row;
        for (int c : std::as_const(historyIndex))
            row << source.at(c);
        row << now << changeId;
        historyList << row;
    }
    OV_TransactionScope scope(connection);
    bool ok = insertRows(db, d, QStringLiteral("Article"), columns, pool)
              && insertRows(db, d, QStringLiteral("Article"), columns, refs)
              && (historyList.isEmpty() || insertRows(db, d, QStringLiteral("Articlehistory"), historyColumns, historyList));
    if (!ok)
        scope.fail();
    if (!scope.end()) {
        std::fprintf(stderr, "raw transaction: %s\n", qPrintable(scope.lastError()));
        return -1;
    }
    return timer.nsecsElapsed();
}

bool clearArticles(Orvelo_DB_Connection &connection)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlQuery q(connection.database());
    for (const QString &table : {QStringLiteral("ArticleXFlag"), QStringLiteral("Articlehistory"), QStringLiteral("Article")}) {
        if (!q.exec(QStringLiteral("DELETE FROM ") + d.quote(table)))
            return false;
    }
    return true;
}

bool bench(const QString &label, const OV_ConnectionText &text, qint64 n)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("quelle"));
    QDir().mkpath(source);
    const QString file = source + QStringLiteral("/lieferung.csv");
    if (!writeSource(file, n)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    ORV_Db_Controller controller;
    if (!benchOpenDatabase(controller, label, text))
        return false;
    QUuid poolId;
    QUuid targetId;
    const QUuid profileId = prepare(controller, source, &poolId, &targetId);
    if (profileId.isNull())
        return false;

    const qint64 rssBefore = statusKb("VmRSS");
    const qint64 fileBefore = statusKb("RssFile");
    resetPeak();
    if (qEnvironmentVariable("BENCH_PHASE") == QLatin1String("import"))
        startProfile();
    qint64 cpu = cpuNs();
    const qint64 importNs = runImport(controller, profileId, poolId, dir.filePath(QStringLiteral("log")));
    const qint64 importCpuNs = cpuNs() - cpu;
    const qint64 peakKb = statusKb("VmHWM") - rssBefore;
    // The pages of the database file SQLite read through its memory mapping
    // stay resident while the connection is open: the peak less those is
    // what the import itself held. (No sampling thread: a second thread
    // would slow every allocation of the import.)
    const qint64 mappedKb = statusKb("RssFile") - fileBefore;
    const qint64 heapKb = peakKb - mappedKb;
    if (importNs < 0)
        return false;
    const int articles = count(controller.connection(), QStringLiteral("Article"));
    const int history = count(controller.connection(), QStringLiteral("Articlehistory"));
    if (qEnvironmentVariable("BENCH_PHASE") == QLatin1String("import")) {
        // Only the first import, for a profile of it.
        std::printf("%s import: %lld articles in %.0f ms, cpu %.0f ms, peak memory %.1f MB (heap %.1f MB, "
                    "mapped database file %.1f MB)\n",
                    qPrintable(label), static_cast<long long>(n), importNs / 1e6, importCpuNs / 1e6, peakKb / 1024.0,
                    heapKb / 1024.0, mappedKb / 1024.0);
        return true;
    }
    if (qEnvironmentVariable("BENCH_PHASE") == QLatin1String("reimport")) {
        // Only the unchanged re-import after an import, for a profile of it.
        std::fflush(stdout);
        startProfile();
        const qint64 ns = runImport(controller, profileId, poolId, dir.filePath(QStringLiteral("log")));
        std::printf("%s unchanged re-import: %.0f ms\n", qPrintable(label), ns / 1e6);
        return ns >= 0;
    }
    cpu = cpuNs();
    const qint64 againNs = runImport(controller, profileId, poolId, dir.filePath(QStringLiteral("log")));
    const qint64 againCpuNs = cpuNs() - cpu;
    const int articlesAfter = count(controller.connection(), QStringLiteral("Article"));
    const int historyAfter = count(controller.connection(), QStringLiteral("Articlehistory"));
    if (againNs < 0)
        return false;

    if (!clearArticles(controller.connection())) {
        std::fprintf(stderr, "%s: clearing the articles failed\n", qPrintable(label));
        return false;
    }
    cpu = cpuNs();
    const qint64 rawNs = runRaw(controller.connection(), file, poolId, targetId, history);
    const qint64 rawCpuNs = cpuNs() - cpu;
    if (rawNs < 0) {
        std::fprintf(stderr, "%s: raw baseline failed\n", qPrintable(label));
        return false;
    }

    auto rate = [n](qint64 ns) { return ns > 0 ? double(n) * 1e9 / double(ns) : 0.0; };
    std::printf("%s import: %lld articles in %.0f ms = %.0f articles/s (rows: Article %d, Articlehistory %d)\n",
                qPrintable(label), static_cast<long long>(n), importNs / 1e6, rate(importNs), articles, history);
    std::printf("%s raw: %lld articles in %.0f ms = %.0f articles/s\n", qPrintable(label),
                static_cast<long long>(n), rawNs / 1e6, rate(rawNs));
    std::printf("%s ratio: %.2f (import rate / raw rate)\n", qPrintable(label), double(rawNs) / double(importNs));
    std::printf("%s unchanged re-import: %.0f ms, %.2f of the first import, rows written: %d\n", qPrintable(label),
                againNs / 1e6, double(againNs) / double(importNs),
                (articlesAfter - articles) + (historyAfter - history));
    std::printf("%s cpu: import %.0f ms, raw %.0f ms, cpu ratio %.2f, re-import %.0f ms = %.2f of the import\n",
                qPrintable(label), importCpuNs / 1e6, rawCpuNs / 1e6, double(rawCpuNs) / double(qMax<qint64>(1, importCpuNs)),
                againCpuNs / 1e6, double(againCpuNs) / double(qMax<qint64>(1, importCpuNs)));
    std::printf("%s peak memory of the import: %.1f MB (heap %.1f MB, mapped database file %.1f MB)\n",
                qPrintable(label), peakKb / 1024.0, heapKb / 1024.0, mappedKb / 1024.0);
    return true;
}

// The README's console example on the desktop program's SQLite database.
int example(const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    if (!writeSource(folder + QStringLiteral("/lieferung.csv"), 100))
        return 1;
    ORV_Db_Controller controller;
    if (!benchOpenDatabase(controller, QStringLiteral("example"),
                           OV_ConnectionText::sqlite(ORV_Db_Controller::defaultSqliteFile())))
        return 1;
    QUuid poolId;
    QUuid targetId;
    if (prepare(controller, QDir(folder).absolutePath(), &poolId, &targetId).isNull())
        return 1;
    OV_DbProfile profile;
    if (!OV_ProfileStore::load(QStringLiteral("Lokal"), &profile)) {
        profile.name = QStringLiteral("Lokal");
        profile.type = QStringLiteral("SQLITE");
        QString error;
        if (!OV_ProfileStore::save(profile, &error)) {
            std::fprintf(stderr, "database profile: %s\n", qPrintable(error));
            return 1;
        }
    }
    std::printf("profile \"Lieferant\" and 100 articles in %s; database profile \"Lokal\"\n", qPrintable(folder));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The desktop program's names: they choose its settings and database.
    QCoreApplication::setOrganizationName(QStringLiteral("ORVNetwork"));
    QCoreApplication::setApplicationName(QStringLiteral("Itemvault"));
    Itemvault::initialize();
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "data model: %s\n", qPrintable(model));
        return 1;
    }
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--example"))
        return args.size() > 2 ? example(args.at(2)) : 2;
    const qint64 n = benchRowCount(args, 100000);
    if (n <= 0) {
        std::fprintf(stderr, "usage: bench_import [N] | bench_import --example DIR\n");
        return 2;
    }
    // One back end per process, so each peak-memory figure is its own.
    // BENCH_BACKEND picks one; without it SQLite runs here and MariaDB
    // (when IV_MARIADB_HOST is set) in a child process.
    const QString only = qEnvironmentVariable("BENCH_BACKEND");
    bool ok = true;
    if (only.isEmpty() || only == QLatin1String("sqlite")) {
        QTemporaryDir dir;
        ok = bench(QStringLiteral("sqlite"), OV_ConnectionText::sqlite(dir.filePath(QStringLiteral("bench.sqlite"))), n);
    }
    const QString host = qEnvironmentVariable("IV_MARIADB_HOST");
    if (only.isEmpty() && !host.isEmpty()) {
        std::fflush(stdout);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BENCH_BACKEND"), QStringLiteral("mariadb"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::number(n)});
        ok = child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && ok;
    } else if (only == QLatin1String("mariadb") && !host.isEmpty()) {
        const int port = qEnvironmentVariableIntValue("IV_MARIADB_PORT");
        const QString user = qEnvironmentVariable("IV_MARIADB_USER");
        const QString password = qEnvironmentVariable("IV_MARIADB_PASSWORD");
        const QString database = benchMariaDbDatabase(QStringLiteral("benchimp"), host, port, user, password, true);
        ok = !database.isEmpty()
             && bench(QStringLiteral("mariadb"), OV_ConnectionText::mySql(host, port, database, user, password), n);
        if (!database.isEmpty())
            benchMariaDbDatabase(QStringLiteral("benchimp"), host, port, user, password, false);
    }
    return ok ? 0 : 1;
}
