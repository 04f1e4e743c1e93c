// CSV export by mapping: N pool articles (the shared article generator, no
// details) on SQLite and, when IV_MARIADB_HOST is set, on MariaDB. Per back
// end:
// - raw: one forward-only QSqlQuery over the pool's rows with the mapping's
//   columns, written with one QTextStream pass by the export's CSV
//   convention (";" separated, CR LF, white space runs as one blank, a field
//   with ";" or a double quote quoted), under a temporary name, synced and
//   renamed into place as the export writes; every export must give its
//   bytes;
// - export: OV_ImportExportController::exportCsv of the pool with a mapping
//   of the same columns (rows read through the article table object into
//   article items, the line writer's quoting and encoding, the file written
//   under a temporary name, synced and renamed into place). The mapping has
//   no detail columns, so both sides write one file.
// The rows are seeded before any timer starts; a first read warms the
// server's caches, then both sides take turns (Bench::alternate,
// BENCH_PASSES passes, at least three). Prints the median and spread of each
// side's wall and CPU time, "ratio" (raw time / export time; target >= 0.5)
// with its CPU ratio, and per side the memory of its passes.
//
//   bench_csvexport [N]   N from the argument, else BENCH_N, else 100000
//   BENCH_BACKENDS=sqlite or mariadb  one back end only

#include "ArticleGenerator.h"
#include "BenchCsv.h"
#include "BenchMemory.h"
#include "BenchPool.h"
#include "BenchStats.h"
#include "BenchSupport.h"

#include "csvexport/OV_ImportExportController.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

const QStringList kFields{QStringLiteral("EAN"), QStringLiteral("ARTIKELNAME"), QStringLiteral("ARTIKELNUMMERHST"),
                          QStringLiteral("MARKENNAME"), QStringLiteral("UMVERPACKUNGEAN")};

QList<ORVMapEntry> benchMapping()
{
    QList<ORVMapEntry> entries;
    for (const QString &field : kFields) {
        ORVMapEntry entry;
        entry.setColumnName(QStringLiteral("article,") + field);
        entry.setParentDataDefs({QStringLiteral("article"), field});
        entry.setDataDefinition(field);
        entry.setColumn(int(entries.size()));
        entries.append(entry);
    }
    return entries;
}

// Forward-only read of the columns, written in one text stream pass; the
// number of rows, or -1.
qint64 rawExport(Orvelo_DB_Connection &connection, const QUuid &poolId, const QString &path)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    QStringList columns;
    for (const QString &field : kFields)
        columns << dialect.quote(field);
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                       + dialect.quote(QStringLiteral("Article")) + QStringLiteral(" WHERE ")
                       + dialect.quote(QStringLiteral("AssortmentId")) + QStringLiteral("=?"))) {
        std::fprintf(stderr, "raw: %s\n", qPrintable(query.lastError().text()));
        return -1;
    }
    query.addBindValue(dialect.uuidValue(poolId));
    if (!query.exec()) {
        std::fprintf(stderr, "raw: %s\n", qPrintable(query.lastError().text()));
        return -1;
    }
    // Written as the export writes its files: under a temporary name,
    // synced and renamed into place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    QStringList header;
    for (const QString &field : kFields)
        header << QStringLiteral("article,") + field;
    out << header.join(QLatin1Char(';')) << "\r\n";
    qint64 rows = 0;
    const int n = int(kFields.size());
    while (query.next()) {
        for (int c = 0; c < n; ++c) {
            if (c)
                out << ';';
            benchWriteCsvField(out, query.value(c).toString());
        }
        out << "\r\n";
        ++rows;
    }
    out.flush();
    return file.commit() ? rows : -1;
}

qint64 fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().count('\n');
}

bool benchBackend(const QString &label, const OV_ConnectionText &text, int n)
{
    ORV_Db_Controller controller;
    if (!benchOpenDatabase(controller, label, text))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    const QUuid poolId = benchPlainPool(controller, label, n);
    if (poolId.isNull())
        return false;

    QTemporaryDir dir;
    const QString rawPath = dir.filePath(QStringLiteral("raw.csv"));
    const QString exportPath = dir.filePath(QStringLiteral("export.csv"));
    rawExport(connection, poolId, rawPath);
    Bench::Side own;
    Bench::Side raw;
    Bench::MemorySide ownMemory;
    Bench::MemorySide rawMemory;
    own.rowsPerPass = n;
    raw.rowsPerPass = n;
    const QList<ORVMapEntry> mapping = benchMapping();
    const auto runRaw = [&]() {
        Bench::releaseFreedHeap();
        Bench::PeakSampler memory;
        const Bench::Stopwatch watch;
        const qint64 rows = rawExport(connection, poolId, rawPath);
        raw.add(watch);
        rawMemory.add(memory);
        if (rows != n)
            std::fprintf(stderr, "%s: raw export %lld of %d rows\n", qPrintable(label), rows, n);
        return rows == n;
    };
    const auto runExport = [&]() {
        OV_ImportExportController exporter;
        exporter.setDbConnection(connection);
        exporter.setClientId(controller.clientId());
        Bench::releaseFreedHeap();
        Bench::PeakSampler memory;
        const Bench::Stopwatch watch;
        const bool exported = exporter.exportCsv(exportPath, mapping, poolId, QStringLiteral("UTF8"),
                                                 OV_ImportExportController::ArticlesAll,
                                                 OV_ImportExportController::PackagingAll);
        own.add(watch);
        ownMemory.add(memory);
        if (!exported || fileLines(exportPath) != n + 1) {
            std::fprintf(stderr, "%s: export failed (%s), %lld lines\n", qPrintable(label),
                         qPrintable(exporter.lastMessage()), fileLines(exportPath));
            return false;
        }
        const QString differs = benchFileDifference(exportPath, rawPath);
        if (!differs.isEmpty())
            std::fprintf(stderr, "%s: export differs from the raw file: %s\n", qPrintable(label), qPrintable(differs));
        return differs.isEmpty();
    };
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        if (!Bench::alternate(pass, runExport, runRaw))
            return false;
    }
    Bench::printSide(label + QStringLiteral(" export N=%1").arg(n), "rows", own);
    Bench::printSide(label + QStringLiteral(" raw N=%1").arg(n), "rows", raw);
    Bench::printMemory(label + QStringLiteral(" export"), n, ownMemory);
    Bench::printMemory(label + QStringLiteral(" raw"), n, rawMemory);
    Bench::printRatio(label + QStringLiteral(" export (target >= 0.5)"), own, raw);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 100000);
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(model));
        return 1;
    }
    const auto run = [&](const QString &label, const OV_ConnectionText &text) { return benchBackend(label, text, n); };
    bool ok = true;
    const QString host = qEnvironmentVariable("IV_MARIADB_HOST");
    const bool mariadb = benchWantsBackend("mariadb");
    if (mariadb && !host.isEmpty()) {
        const int port = qEnvironmentVariableIntValue("IV_MARIADB_PORT");
        const QString user = qEnvironmentVariable("IV_MARIADB_USER");
        const QString password = qEnvironmentVariable("IV_MARIADB_PASSWORD");
        const QString database = benchMariaDbDatabase(QStringLiteral("bench_csvexp"), host, port, user, password, true);
        ok = !database.isEmpty()
            && run(QStringLiteral("mariadb"), OV_ConnectionText::mySql(host, port, database, user, password));
        if (!database.isEmpty())
            benchMariaDbDatabase(QStringLiteral("bench_csvexp"), host, port, user, password, false);
    } else if (mariadb) {
        std::printf("mariadb: skipped (IV_MARIADB_HOST not set; scripts/mariadb-test-server.sh start)\n");
    }
    if (benchWantsBackend("sqlite")) {
        QTemporaryDir dir;
        ok = run(QStringLiteral("sqlite"), OV_ConnectionText::sqlite(dir.filePath(QStringLiteral("bench.sqlite")))) && ok;
    }
    return ok ? 0 : 1;
}
