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
// The file has an EAN and 22 further columns: a name, texts, a status that
// goes through a replace list, a number that is calculated, a sales price
// with the date it is valid from and an English usage hint (sub-records of
// the article: a price and a text). Profile and mapping come from the
// committed fixture bench_import_profile.json. The raw baseline splits the
// same file plainly and inserts the rows the import wrote (pool articles,
// their references, prices and texts, and the history rows) with prepared
// multi-row INSERTs in one transaction. On SQLite a second baseline writes
// the same rows through the sqlite3 C interface on the connection's handle
// (prepared multi-row statements, one transaction).
//
// Each side runs three passes (BENCH_PASSES for more) on emptied article
// tables, the sides alternating which goes first; every pass's row counts
// are checked against the first import's. Printed per side: the median time
// and rate with their spread and the CPU time of this process (the server's
// work on MariaDB not included), a "ratio" line per back end (raw time /
// import time, of the wall and of the CPU times), the unchanged re-import
// after each import (which writes no row) and the peak memory of an import.

#include "ArticleGenerator.h"
#include "BenchMemory.h"
#include "BenchStats.h"
#include "BenchSupport.h"
#include "BenchImportData.h"
#include "ImportProfileSeed.h"

#include "core/items/Orvelo_Assortment.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TransactionScope.h"
#include "db/profiles/OV_ProfileStore.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportCSVWorker.h"
#include "startup/Initialize.h"

#include "core/QtCompat.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QTextStream>

#include <sqlite3.h>

#include <cstdio>

namespace {

using namespace BenchImport;


using Bench::resetPeak;
using Bench::statusKb;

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

// Runs the profile, its wall and CPU time added to side; false after
// printing why it failed.
bool runImport(ORV_Db_Controller &controller, const QUuid &profileId, const QUuid &poolId, const QString &logs,
               Bench::Side &side)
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
    Bench::Stopwatch watch;
    QList<OV_ImportCsvEntry> rows;
    if (!worker.buildJobRows(profileId, rows) || !worker.runEntries(rows)) {
        std::fprintf(stderr, "import failed: %d errors", worker.jobErrorCount());
        if (!worker.runErrors().isEmpty())
            std::fprintf(stderr, ", first: %s", qPrintable(worker.runErrors().first().message()));
        std::fprintf(stderr, "\n");
        return false;
    }
    side.add(watch);
    return true;
}

// The history rows of rows: each row with the change date and id.
QList<QVariantList> historyOf(const QList<QVariantList> &rows, const QVariant &date, const QVariant &changeId)
{
    QList<QVariantList> history;
    history.reserve(rows.size());
    for (const QVariantList &row : rows)
        history.append(row + QVariantList{date, changeId});
    return history;
}

// The rows of one table a baseline writes, in the order written.
struct RawTable
{
    QString table;
    QStringList columns;
    QList<QVariantList> rows;
};

// Splits the file plainly into the same rows as the import writes (pool
// rows, references, their prices and texts, history rows); false when the
// file cannot be read.
bool rawTables(Orvelo_DB_Connection &connection, const QString &path, const QUuid &poolId, const QUuid &targetId,
               int historyRows, int languageId, QList<RawTable> &tables)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlDatabase &db = connection.database();
    const QSqlRecord history = db.record(QStringLiteral("Articlehistory"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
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
    // The pool article's sales price (valid from a date) and its English
    // usage hint, as the mapping's sub-records store them.
    QList<QVariantList> prices;
    QList<QVariantList> texts;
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
        prices << QVariantList{d.uuidValue(id), 1, 1, QStringLiteral("DE"),
                               QDate::fromString(cells.value(kColumns + 1), QStringLiteral("dd.MM.yyyy")), 19.0,
                               QStringLiteral("EUR"), cells.value(kColumns).toDouble(), 1.0};
        texts << QVariantList{d.uuidValue(id), languageId, 10, 396, cells.value(kColumns + 2)};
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
    const QStringList priceColumns{QStringLiteral("ArticleId"), QStringLiteral("Sequence"), QStringLiteral("PriceType"),
                                   QStringLiteral("LAND"), QStringLiteral("GUELTIGKEITSBEGINN"),
                                   QStringLiteral("UMSATZSTEUER"), QStringLiteral("WAEHRUNG"), QStringLiteral("PREIS"),
                                   QStringLiteral("UNTERGRENZE")};
    const QStringList textColumns{QStringLiteral("ArticleId"), QStringLiteral("LanguageId"),
                                  QStringLiteral("TextGroupId"), QStringLiteral("TextTypeId"), QStringLiteral("Text")};
    const QStringList changeColumns{QStringLiteral("ChangeDate"), QStringLiteral("ChangeId")};
    const QList<QVariantList> priceHistory = historyOf(prices, now, changeId);
    const QList<QVariantList> textHistory = historyOf(texts, now, changeId);
    tables = {{QStringLiteral("Article"), columns, pool},
              {QStringLiteral("Article"), columns, refs},
              {QStringLiteral("Articlehistory"), historyColumns, historyList},
              {QStringLiteral("Prices"), priceColumns, prices},
              {QStringLiteral("Priceshistory"), priceColumns + changeColumns, priceHistory},
              {QStringLiteral("Texts"), textColumns, texts},
              {QStringLiteral("Textshistory"), textColumns + changeColumns, textHistory}};
    return true;
}

// The QtSql baseline: the rows by prepared multi-row INSERTs in one
// transaction; false after printing why it failed.
bool runRaw(Orvelo_DB_Connection &connection, const QString &path, const QUuid &poolId, const QUuid &targetId,
            int historyRows, int languageId)
{
    QList<RawTable> tables;
    if (!rawTables(connection, path, poolId, targetId, historyRows, languageId, tables))
        return false;
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlDatabase &db = connection.database();
    OV_TransactionScope scope(connection);
    bool ok = true;
    for (const RawTable &t : std::as_const(tables))
        ok = ok && (t.rows.isEmpty() || benchInsertRows(db, d, t.table, t.columns, t.rows));
    if (!ok)
        scope.fail();
    if (!scope.end()) {
        std::fprintf(stderr, "raw transaction: %s\n", qPrintable(scope.lastError()));
        return false;
    }
    return ok;
}

// One value bound as Qt's SQLite driver binds it (its text forms of dates
// and times, UTF-8 here); an SQLite result code.
int sqliteBind(sqlite3_stmt *statement, int at, const QVariant &value)
{
    if (Qt5Compat::isNull(value))
        return sqlite3_bind_null(statement, at);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, at, value.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, at, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, at, value.toDouble());
    default: {
        const QByteArray text = value.typeId() == QMetaType::QDateTime
                                    ? value.toDateTime().toString(Qt::ISODateWithMs).toUtf8()
                                    : value.typeId() == QMetaType::QTime
                                          ? value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toUtf8()
                                          : value.toString().toUtf8();
        return sqlite3_bind_text(statement, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

// rows into table through the SQLite C interface: multi-row INSERTs of as
// many rows as the library's bound-value limit allows, each text prepared
// once; false after printing why it failed.
bool sqliteInsertRows(sqlite3 *db, const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    const int k = int(columns.size());
    const int perStatement = qMax(1, qMin(4000, sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, -1)) / k);
    QStringList quoted;
    for (const QString &c : columns)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    const QString one = QLatin1Char('(') + QStringList(k, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES ").arg(table, quoted.join(QLatin1Char(',')));
    const auto fail = [db](const char *what) {
        std::fprintf(stderr, "sqlite3 %s: %s\n", what, sqlite3_errmsg(db));
        return false;
    };
    sqlite3_stmt *statement = nullptr;
    int prepared = 0;
    for (qsizetype from = 0; from < rows.size(); from += perStatement) {
        const int n = int(qMin<qsizetype>(perStatement, rows.size() - from));
        if (n != prepared) {
            sqlite3_finalize(statement);
            const QByteArray sql = (head + QStringList(n, one).join(QLatin1Char(','))).toUtf8();
            if (sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
                != SQLITE_OK)
                return fail("prepare");
            prepared = n;
        }
        int at = 1;
        for (int r = 0; r < n; ++r) {
            for (const QVariant &v : rows.at(from + r)) {
                if (sqliteBind(statement, at++, v) != SQLITE_OK) {
                    sqlite3_finalize(statement);
                    return fail("bind");
                }
            }
        }
        const int stepped = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (stepped != SQLITE_DONE) {
            sqlite3_finalize(statement);
            return fail("insert");
        }
    }
    sqlite3_finalize(statement);
    return true;
}

// The SQLite C baseline: the same rows through sqlite3 on the connection's
// own handle, in one transaction; false after printing why it failed.
bool runSqlite(Orvelo_DB_Connection &connection, const QString &path, const QUuid &poolId, const QUuid &targetId,
               int historyRows, int languageId)
{
    QList<RawTable> tables;
    if (!rawTables(connection, path, poolId, targetId, historyRows, languageId, tables))
        return false;
    const QVariant handle = connection.database().driver()->handle();
    sqlite3 *db = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                      ? *static_cast<sqlite3 *const *>(handle.constData())
                      : nullptr;
    if (!db) {
        std::fprintf(stderr, "sqlite3: no handle\n");
        return false;
    }
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3 begin: %s\n", sqlite3_errmsg(db));
        return false;
    }
    bool ok = true;
    for (const RawTable &t : std::as_const(tables))
        ok = ok && (t.rows.isEmpty() || sqliteInsertRows(db, t.table, t.columns, t.rows));
    if (sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3 commit: %s\n", sqlite3_errmsg(db));
        return false;
    }
    return ok;
}


// The id of the language the mapping's constant "EN" reads as.
int englishLanguageId(Orvelo_DB_Connection &connection)
{
    const QList<int> ids = ArticleGenerator::textLanguages(connection, nullptr);
    return ids.size() > 1 ? ids.at(1) : -1;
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
    Orvelo_DB_Connection &connection = controller.connection();
    const QString logs = dir.filePath(QStringLiteral("log"));
    const QString phase = qEnvironmentVariable("BENCH_PHASE");
    if (phase == QLatin1String("import") || phase == QLatin1String("reimport")) {
        // One phase alone, for a profile of it.
        Bench::Side once;
        if (phase == QLatin1String("import"))
            startProfile();
        if (!runImport(controller, profileId, poolId, logs, once))
            return false;
        if (phase == QLatin1String("reimport")) {
            std::fflush(stdout);
            startProfile();
            if (!runImport(controller, profileId, poolId, logs, once))
                return false;
        }
        std::printf("%s %s: %lld articles in %.0f ms, cpu %.0f ms\n", qPrintable(label), qPrintable(phase),
                    static_cast<long long>(n), once.ns.last() / 1e6, once.cpuNs.last() / 1e6);
        return true;
    }

    const int languageId = englishLanguageId(connection);
    Bench::Side imported;
    Bench::Side raw;
    Bench::Side again;
    Bench::Side native;
    imported.rowsPerPass = raw.rowsPerPass = again.rowsPerPass = native.rowsPerPass = n;
    const bool onSqlite = connection.dialectKind() == OV_SqlDialect::Sqlite;
    QList<int> counts;
    int writtenAgain = 0;
    qint64 peakKb = 0;
    qint64 mappedKb = 0;
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        const auto own = [&] {
            if (!clearArticles(connection))
                return false;
            const qint64 rssBefore = statusKb("VmRSS");
            const qint64 fileBefore = statusKb("RssFile");
            resetPeak();
            if (!runImport(controller, profileId, poolId, logs, imported))
                return false;
            // The pages of the database file SQLite read through its memory
            // mapping stay resident while the connection is open: the peak
            // less those is what the import itself held. (No sampling thread:
            // a second thread would slow every allocation of the import.)
            peakKb = qMax(peakKb, statusKb("VmHWM") - rssBefore);
            mappedKb = qMax(mappedKb, statusKb("RssFile") - fileBefore);
            const QList<int> after = tableCounts(connection);
            if (counts.isEmpty())
                counts = after;
            if (!sameCounts(label, "import", counts, after)
                || !runImport(controller, profileId, poolId, logs, again))
                return false;
            // An unchanged file writes no row.
            const QList<int> afterAgain = tableCounts(connection);
            for (qsizetype t = 0; t < after.size(); ++t)
                writtenAgain += afterAgain.at(t) - after.at(t);
            return true;
        };
        const auto plain = [&] {
            if (!clearArticles(connection)) {
                std::fprintf(stderr, "%s: clearing the articles failed\n", qPrintable(label));
                return false;
            }
            Bench::Stopwatch watch;
            // History rows as many as the import wrote (its first pass runs before).
            const int history = counts.value(kImportTables.indexOf(QStringLiteral("Articlehistory")));
            if (!runRaw(connection, file, poolId, targetId, history, languageId))
                return false;
            raw.add(watch);
            return sameCounts(label, "raw", counts, tableCounts(connection));
        };
        // On SQLite a second baseline: the same rows through the library's
        // C interface; the two baselines swap their order each pass.
        const auto direct = [&] {
            if (!clearArticles(connection)) {
                std::fprintf(stderr, "%s: clearing the articles failed\n", qPrintable(label));
                return false;
            }
            Bench::Stopwatch watch;
            const int history = counts.value(kImportTables.indexOf(QStringLiteral("Articlehistory")));
            if (!runSqlite(connection, file, poolId, targetId, history, languageId))
                return false;
            native.add(watch);
            return sameCounts(label, "sqlite3", counts, tableCounts(connection));
        };
        const auto baselines = [&] {
            if (!onSqlite)
                return plain();
            return pass % 2 == 0 ? plain() && direct() : direct() && plain();
        };
        if (!Bench::alternate(pass, own, baselines))
            return false;
    }

    std::printf("%s: %lld articles per pass; rows: %s\n", qPrintable(label), static_cast<long long>(n),
                qPrintable(countsText(counts)));
    Bench::printSide(label + QStringLiteral(" import"), "articles", imported);
    Bench::printSide(label + QStringLiteral(" raw"), "articles", raw);
    Bench::printRatio(label, imported, raw);
    if (onSqlite) {
        Bench::printSide(label + QStringLiteral(" sqlite3 C interface"), "articles", native);
        Bench::printRatio(label + QStringLiteral(" against the sqlite3 C interface"), imported, native);
    }
    Bench::printSide(label + QStringLiteral(" unchanged re-import"), "articles", again);
    std::printf("%s unchanged re-import: median %.2f of the import's, rows written: %d\n", qPrintable(label),
                again.ms().median / qMax(1e-9, imported.ms().median), writtenAgain);
    std::printf("%s peak memory of an import: %.1f MB (heap %.1f MB, mapped database file %.1f MB)\n",
                qPrintable(label), peakKb / 1024.0, (peakKb - mappedKb) / 1024.0, mappedKb / 1024.0);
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
        const OV_Result<> saved = OV_ProfileStore::save(profile);
        if (!saved) {
            std::fprintf(stderr, "database profile: %s\n", qPrintable(saved.error().message()));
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
    // SQLite runs here and MariaDB (when IV_MARIADB_HOST is set) in a child
    // process; BENCH_BACKENDS picks some (the child's names MariaDB alone).
    const bool sqlite = benchWantsBackend("sqlite");
    const bool mariadb = benchWantsBackend("mariadb");
    bool ok = true;
    if (sqlite) {
        QTemporaryDir dir;
        ok = bench(QStringLiteral("sqlite"), OV_ConnectionText::sqlite(dir.filePath(QStringLiteral("bench.sqlite"))), n);
    }
    const QString host = qEnvironmentVariable("IV_MARIADB_HOST");
    if (sqlite && mariadb && !host.isEmpty()) {
        std::fflush(stdout);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BENCH_BACKENDS"), QStringLiteral("mariadb"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::number(n)});
        ok = child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && ok;
    } else if (mariadb && !host.isEmpty()) {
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
