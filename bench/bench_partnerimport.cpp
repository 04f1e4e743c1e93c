// Import of partner documents by a partner profile through the CSV
// worker's partner path, against a raw baseline, on SQLite and (when
// IV_MARIADB_HOST is set) on MariaDB.
//
//   bench_partnerimport [N1 [N2]]   default 10,000 and 100,000 documents
//                                   (one size: that size alone)
//
// The documents come from PartnerDocumentGenerator.h (three packages, six
// resources, texts in three languages, ten ECLASS attributes); the mapping
// is the partner tests' "iv.json" with the three text languages added. The
// raw baseline parses the same files with QDomDocument alone and writes the
// rows the first import wrote (read back from every table it filled) with
// prepared multi-row INSERTs in one transaction. First, per back end, one
// import of N1 and one of N2 documents, each after the freed heap went
// back to the system, sampled as BenchMemory.h does: the peak of the
// process's anonymous resident memory (RssAnon: heap and stacks, without
// the database file's mapped pages, which stay resident from one import to
// the next) and of its whole resident size, their growth over the start,
// the documents/s, and the RssAnon peak at N2 over the one at N1 (target
// <= 1.3: the import's memory does not grow with the documents). Then passes at N1 alternate (BenchStats):
// printed are both sides, the "ratio" line, documents/s and the peak
// memory of an import (the growth of the process's peak: with
// BENCH_BACKENDS naming one back end, else the second reuses the heap the
// first left). Last, a document over the size limit and a 40,000-deep one
// are timed through the importer (each should be refused in under 0.1 s).

#include "BenchMemory.h"
#include "BenchStats.h"
#include "BenchSupport.h"
#include "ImportProfileSeed.h"
#include "PartnerDocumentGenerator.h"

#include "ArticleGenerator.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportCSVWorker.h"
#include "import/OV_ImportLogRows.h"
#include "import/partner/CorvanaXMLImport.h"
#include "startup/Initialize.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>

#include <cstdio>

namespace {

using Bench::resetPeak;
using Bench::statusKb;

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The partner tests' mapping with the texts' languages; its path.
QString writeMapping(const QString &folder)
{
    QFile in(QStringLiteral(IV_PARTNER_MAPPING));
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    root.insert(QStringLiteral("ImportLanguages"),
                QJsonObject{{QStringLiteral("Languages"),
                             QJsonArray{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr")}}});
    const QString path = folder + QStringLiteral("/iv.json");
    return writeFile(path, QJsonDocument(root).toJson()) ? path : QString();
}

QUuid assortment(Orvelo_DB_Connection &connection, const QUuid &client, const QString &code)
{
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(connection);
    const QList<Orvelo_Assortment> found =
        assortments.select({code, client}, Orvelo_Assortment_Db_Object::ByAssortmentIdAndClient);
    if (!found.isEmpty())
        return found.first().id();
    Orvelo_Assortment a;
    a.setId(QUuid::createUuid());
    a.setGln(code);
    a.setClientId(client);
    a.setName(code);
    if (!assortments.insertAssortment(a)) {
        std::fprintf(stderr, "assortment: %s\n", qPrintable(assortments.lastError()));
        return QUuid();
    }
    return a.id();
}

// Rows per table.
QHash<QString, int> tableCounts(Orvelo_DB_Connection &connection)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QHash<QString, int> counts;
    QSqlQuery q(connection.database());
    for (const QString &table : connection.database().tables()) {
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + d.quote(table)) && q.next())
            counts.insert(table, q.value(0).toInt());
    }
    return counts;
}

// The rows of one table as the import left them.
struct TableRows
{
    QString table;
    QStringList columns;
    QList<QVariantList> rows;
};

QList<TableRows> readRows(Orvelo_DB_Connection &connection, const QStringList &tables)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QList<TableRows> all;
    for (const QString &table : tables) {
        TableRows t;
        t.table = table;
        QSqlQuery q(connection.database());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM ") + d.quote(table)))
            continue;
        const QSqlRecord record = q.record();
        for (int c = 0; c < record.count(); ++c)
            t.columns << record.fieldName(c);
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < record.count(); ++c)
                row << q.value(c);
            t.rows << row;
        }
        all << t;
    }
    return all;
}

// Switches the foreign-key checks of the connection on or off.
void foreignKeys(Orvelo_DB_Connection &connection, bool on)
{
    QSqlQuery q(connection.database());
    if (connection.dialectKind() == OV_SqlDialect::Sqlite)
        q.exec(on ? QStringLiteral("PRAGMA foreign_keys = ON") : QStringLiteral("PRAGMA foreign_keys = OFF"));
    else
        q.exec(on ? QStringLiteral("SET FOREIGN_KEY_CHECKS=1") : QStringLiteral("SET FOREIGN_KEY_CHECKS=0"));
}

bool clearTables(Orvelo_DB_Connection &connection, const QStringList &tables)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    foreignKeys(connection, false);
    QSqlQuery q(connection.database());
    bool ok = true;
    for (const QString &table : tables) {
        if (ok && !q.exec(QStringLiteral("DELETE FROM ") + d.quote(table))) {
            std::fprintf(stderr, "clear %s: %s\n", qPrintable(table), qPrintable(q.lastError().text()));
            ok = false;
        }
    }
    foreignKeys(connection, true);
    return ok;
}

bool insertRows(QSqlDatabase &db, const OV_SqlDialect &d, const TableRows &t)
{
    if (t.rows.isEmpty())
        return true;
    const int perStatement = int(qMin<qsizetype>(t.rows.size(), qMax(1, 500 / int(t.columns.size()))));
    QStringList quoted;
    for (const QString &c : t.columns)
        quoted << d.quote(c);
    QString one = QStringLiteral("(?");
    for (qsizetype c = 1; c < t.columns.size(); ++c)
        one += QStringLiteral(",?");
    one += QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(d.quote(t.table), quoted.join(QLatin1Char(',')));
    const auto sqlFor = [&head, &one](int k) -> QString {
        const QStringList values(k, one);
        return head + values.join(QLatin1Char(','));
    };
    QSqlQuery full(db);
    if (!full.prepare(sqlFor(perStatement))) {
        std::fprintf(stderr, "raw prepare %s: %s\n", qPrintable(t.table), qPrintable(full.lastError().text()));
        return false;
    }
    for (qsizetype from = 0; from < t.rows.size(); from += perStatement) {
        const int k = int(qMin<qsizetype>(perStatement, t.rows.size() - from));
        QSqlQuery partial(db);
        QSqlQuery &q = k == perStatement ? full : partial;
        if (k != perStatement && !q.prepare(sqlFor(k)))
            return false;
        int pos = 0;
        for (int r = 0; r < k; ++r) {
            for (const QVariant &v : t.rows.at(from + r))
                q.bindValue(pos++, v);
        }
        if (!q.exec()) {
            std::fprintf(stderr, "raw insert %s: %s\n", qPrintable(t.table), qPrintable(q.lastError().text()));
            return false;
        }
    }
    return true;
}

// Parses every file with QDomDocument and writes the rows in one
// transaction (the rows come in table order: SQLite checks the foreign
// keys at the commit, MariaDB not at all).
bool runRaw(Orvelo_DB_Connection &connection, const QStringList &files, const QList<TableRows> &written)
{
    for (const QString &path : files) {
        QFile file(path);
        QDomDocument document;
        if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file)) {
            std::fprintf(stderr, "raw: cannot parse %s\n", qPrintable(path));
            return false;
        }
    }
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlDatabase &db = connection.database();
    const bool maria = connection.dialectKind() != OV_SqlDialect::Sqlite;
    if (maria)
        foreignKeys(connection, false);
    OV_TransactionScope scope(connection);
    if (!maria)
        QSqlQuery(db).exec(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    bool ok = true;
    for (const TableRows &t : written)
        ok = ok && insertRows(db, d, t);
    if (!ok)
        scope.fail();
    if (!scope.end()) {
        std::fprintf(stderr, "raw transaction: %s\n", qPrintable(scope.lastError()));
        ok = false;
    }
    if (maria)
        foreignKeys(connection, true);
    return ok;
}

bool runImport(ORV_Db_Controller &controller, const QUuid &profileId, const QUuid &poolId, const QString &logs,
               Bench::Side &side)
{
    OV_ImportCSVWorker worker;
    worker.setDbConnection(controller.connection());
    worker.setClientId(controller.clientId());
    worker.setPoolId(poolId);
    worker.setLogFolder(logs);
    Bench::Stopwatch watch;
    QList<OV_ImportCsvEntry> rows;
    if (!worker.buildJobRows(profileId, rows) || !worker.runEntries(rows) || worker.jobErrorCount() > 0) {
        std::fprintf(stderr, "import failed: %d errors", worker.jobErrorCount());
        if (!worker.runErrors().isEmpty())
            std::fprintf(stderr, ", first: %s", qPrintable(worker.runErrors().first().message()));
        std::fprintf(stderr, "\n");
        return false;
    }
    side.add(watch);
    return true;
}

// The documents of one size: their folder and files.
struct Documents
{
    QString folder;
    QStringList files;
};

// One import of the folder's documents from freed heap and a reset peak:
// the peak of the process's resident size and of its anonymous part (heap
// and stacks, without the pages of the database file SQLite maps), their
// growth over the start (MiB), the documents/s; false when it failed.
struct MemoryRun
{
    qint64 documents = 0;
    double peakMiB = 0;
    double growthMiB = 0;
    double anonymousPeakMiB = 0;
    double anonymousGrowthMiB = 0;
    double perSecond = 0;
};

// The tables an import wrote: those grown over before but the import log's.
QStringList grownTables(const QHash<QString, int> &before, const QHash<QString, int> &after)
{
    QStringList written;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (it.value() > before.value(it.key()) && !it.key().startsWith(QLatin1String("ImportLog")))
            written << it.key();
    }
    written.sort();
    return written;
}

// written: the tables to empty first; the first run fills it.
bool memoryRun(ORV_Db_Controller &controller, const ImportProfileSeed::Options &base, const QUuid &poolId,
               const QString &logs, const Documents &documents, QStringList *written, MemoryRun *result)
{
    Orvelo_DB_Connection &connection = controller.connection();
    ImportProfileSeed::Options options = base;
    options.importPath = documents.folder;
    static int seeded = 0;
    options.profileName = QStringLiteral("Partner %1 (%2)").arg(documents.files.size()).arg(++seeded);
    ImportProfileSeed::Seeded profile;
    const QString error = ImportProfileSeed::seed(connection, options, &profile);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "profile: %s\n", qPrintable(error));
        return false;
    }
    if (!clearTables(connection, *written))
        return false;
    const QHash<QString, int> before = tableCounts(connection);
    Bench::releaseFreedHeap();
    const double anonymousStart = Bench::residentMiB(true);
    Bench::PeakSampler sampler;
    Bench::Side side;
    side.rowsPerPass = documents.files.size();
    const bool imported = runImport(controller, profile.profileId, poolId, logs, side);
    sampler.stop();
    if (!imported)
        return false;
    if (written->isEmpty())
        *written = grownTables(before, tableCounts(connection));
    result->documents = documents.files.size();
    result->peakMiB = sampler.peak();
    result->growthMiB = sampler.growth();
    result->anonymousPeakMiB = anonymousStart + sampler.anonymousGrowth();
    result->anonymousGrowthMiB = sampler.anonymousGrowth();
    const qint64 wallNs = side.ns.isEmpty() ? 0 : side.ns.first();
    result->perSecond = wallNs > 0 ? documents.files.size() * 1e9 / double(wallNs) : 0;
    return true;
}

bool bench(const QString &label, const OV_ConnectionText &text, const Documents &small, const Documents &large)
{
    const QString &source = small.folder;
    const QStringList &files = small.files;
    QTemporaryDir dir;
    ORV_Db_Controller controller;
    if (!benchOpenDatabase(controller, label, text))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    const QUuid poolId = assortment(connection, controller.clientId(), QStringLiteral("POOL"));
    const QUuid targetId = assortment(connection, controller.clientId(), QStringLiteral("PARTNER"));
    QString error;
    if (poolId.isNull() || targetId.isNull() || ArticleGenerator::textLanguages(connection, &error).isEmpty()) {
        std::fprintf(stderr, "%s: set-up failed %s\n", qPrintable(label), qPrintable(error));
        return false;
    }
    ImportProfileSeed::Options options;
    options.assortmentId = targetId;
    options.importPath = source;
    options.onlyMapping = QStringLiteral("xml");
    options.optional = {QStringLiteral("xml")};
    ImportProfileSeed::Seeded seeded;
    error = ImportProfileSeed::seed(connection, options, &seeded);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "profile: %s\n", qPrintable(error));
        return false;
    }
    const QString logs = dir.filePath(QStringLiteral("log"));
    const QHash<QString, int> before = tableCounts(connection);
    Bench::Side imported;
    Bench::Side raw;
    imported.rowsPerPass = raw.rowsPerPass = files.size();
    QStringList written;
    QList<TableRows> rows;
    QHash<QString, int> counts;
    qint64 peakKb = 0;
    // The memory first, before the timed passes hold the rows of the raw
    // side; a first import of N1 fills the caches both measured imports
    // then start with (SQLite's page cache among them).
    QList<MemoryRun> runs;
    const QList<const Documents *> sizes{&small, &small, &large};
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        if (sizes.at(i)->files.isEmpty())
            continue;
        MemoryRun run;
        if (!memoryRun(controller, options, poolId, logs, *sizes.at(i), &written, &run))
            return false;
        std::printf("%s memory N=%lld%s: peak RssAnon %.1f MiB (+%.1f MiB over its start), peak RSS %.1f MiB "
                    "(+%.1f MiB), %.0f documents/s\n",
                    qPrintable(label), static_cast<long long>(run.documents), i == 0 ? " (first import)" : "",
                    run.anonymousPeakMiB, run.anonymousGrowthMiB, run.peakMiB, run.growthMiB, run.perSecond);
        std::fflush(stdout);
        if (i > 0)
            runs.append(run);
    }
    if (runs.size() == 2) {
        const MemoryRun &one = runs.first();
        const MemoryRun &two = runs.last();
        const double ratio = one.anonymousPeakMiB > 0 ? two.anonymousPeakMiB / one.anonymousPeakMiB : 0;
        std::printf("%s peak RssAnon N=%lld / N=%lld = %.2f (target <= 1.3: %s); growth over the start %.2f, "
                    "peak RSS %.2f\n",
                    qPrintable(label), static_cast<long long>(two.documents), static_cast<long long>(one.documents),
                    ratio, ratio <= 1.3 ? "met" : "NOT met",
                    one.anonymousGrowthMiB > 0 ? two.anonymousGrowthMiB / one.anonymousGrowthMiB : 0,
                    one.peakMiB > 0 ? two.peakMiB / one.peakMiB : 0);
    }
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        const auto own = [&] {
            if (!clearTables(connection, written))
                return false;
            const qint64 rssBefore = statusKb("VmRSS");
            resetPeak();
            if (!runImport(controller, seeded.profileId, poolId, logs, imported))
                return false;
            peakKb = qMax(peakKb, statusKb("VmHWM") - rssBefore);
            const QHash<QString, int> after = tableCounts(connection);
            if (rows.isEmpty()) {
                if (written.isEmpty())
                    written = grownTables(before, after);
                for (const QString &table : std::as_const(written)) {
                    if (before.value(table) != 0) {
                        std::fprintf(stderr, "%s: table %s held rows before\n", qPrintable(label), qPrintable(table));
                        return false;
                    }
                }
                rows = readRows(connection, written);
                counts = after;
            }
            for (const QString &table : std::as_const(written)) {
                if (after.value(table) != counts.value(table)) {
                    std::fprintf(stderr, "%s: %s has %d rows, the first import wrote %d\n", qPrintable(label),
                                 qPrintable(table), after.value(table), counts.value(table));
                    return false;
                }
            }
            return true;
        };
        const auto plain = [&] {
            if (written.isEmpty()) {
                std::fprintf(stderr, "%s: the import wrote no rows\n", qPrintable(label));
                return false;
            }
            if (!clearTables(connection, written))
                return false;
            Bench::Stopwatch watch;
            if (!runRaw(connection, files, rows))
                return false;
            raw.add(watch);
            return true;
        };
        // The first pass imports first: the raw side writes what it wrote.
        if (!(pass == 0 ? own() && plain() : Bench::alternate(pass, own, plain)))
            return false;
    }
    QStringList tableText;
    for (const QString &table : std::as_const(written))
        tableText << QStringLiteral("%1 %2").arg(table).arg(counts.value(table));
    std::printf("%s: %lld documents per pass; rows: %s\n", qPrintable(label), static_cast<long long>(files.size()),
                qPrintable(tableText.join(QStringLiteral(", "))));
    Bench::printSide(label + QStringLiteral(" import"), "documents", imported);
    Bench::printSide(label + QStringLiteral(" raw"), "documents", raw);
    Bench::printRatio(label, imported, raw);
    std::printf("%s peak memory of an import: %.1f MB (%.2f MB per 1,000 documents)\n", qPrintable(label),
                peakKb / 1024.0, peakKb / 1024.0 / qMax(1.0, files.size() / 1000.0));
    std::fflush(stdout);
    return true;
}

// Times the importer on one hostile document; false when it is accepted.
bool timeRefusal(const char *label, const QString &path)
{
    CorvanaXMLImport importer;
    importer.setFileName(QFileInfo(path).fileName());
    QList<OV_ImportError> errors;
    QList<OV_ImportProtocol> protocol;
    QList<Orvelo_Artikel> articles{Orvelo_Artikel()};
    Bench::Stopwatch watch;
    const bool imported = importer.importFile(path, errors, protocol, articles);
    const double ms = watch.wallNs() / 1e6;
    std::printf("%s (%lld bytes): %s in %.1f ms (cpu %.1f ms), status %d%s\n", label,
                static_cast<long long>(QFileInfo(path).size()), imported ? "ACCEPTED" : "refused", ms,
                watch.cpuNs() / 1e6, protocol.isEmpty() ? -1 : protocol.last().status(),
                ms < 100 ? "" : " (over 0.1 s)");
    return !imported;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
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
    const qint64 n = args.size() > 1 ? args.at(1).toLongLong() : 10000;
    const qint64 n2 = args.size() > 2 ? args.at(2).toLongLong() : (args.size() > 1 ? 0 : 100000);
    if (n <= 0 || n2 < 0) {
        std::fprintf(stderr, "usage: bench_partnerimport [N1 [N2]]\n");
        return 2;
    }
    const QString mapping = writeMapping(home.path());
    if (mapping.isEmpty()) {
        std::fprintf(stderr, "cannot write the mapping\n");
        return 1;
    }
    CorvanaXMLImport::setMappingFilePath(mapping);
    const QStringList problems = CorvanaXMLImport::loadMapping();
    if (!problems.isEmpty()) {
        std::fprintf(stderr, "mapping: %s\n", qPrintable(problems.join(QStringLiteral("; "))));
        return 1;
    }
    OV_ImportWorker::setPartnerImportEnabled(true);
    // The first N documents in a folder of their own for each size.
    const auto writeDocuments = [&home](const QString &name, qint64 count, Documents *documents) {
        documents->folder = home.filePath(name);
        QDir().mkpath(documents->folder);
        qint64 bytes = 0;
        for (qint64 i = 0; i < count; ++i) {
            const QByteArray document = PartnerDocumentGenerator::richDocument(i);
            documents->files << documents->folder + QStringLiteral("/p%1.xml").arg(i, 6, 10, QLatin1Char('0'));
            bytes += document.size();
            if (!writeFile(documents->files.last(), document))
                return false;
        }
        std::printf("%lld documents, %.1f MB\n", static_cast<long long>(count), bytes / 1048576.0);
        return true;
    };
    Documents small;
    Documents large;
    if (!writeDocuments(QStringLiteral("partner"), n, &small)
        || (n2 > 0 && !writeDocuments(QStringLiteral("partner-large"), n2, &large)))
        return 1;
    bool ok = benchOnEachBackend(QStringLiteral("benchpartner"), [&](const QString &label, const OV_ConnectionText &text) {
        return bench(label, text, small, large);
    });
    const QString hostile = home.filePath(QStringLiteral("hostile"));
    QDir().mkpath(hostile);
    const QString big = hostile + QStringLiteral("/gross.xml");
    const QString deep = hostile + QStringLiteral("/tief.xml");
    ok = writeFile(big, PartnerDocumentGenerator::oversizeDocument(CorvanaXMLImport::defaultMaxDocumentBytes + 1024))
         && writeFile(deep, PartnerDocumentGenerator::deepDocument(40000)) && ok;
    ok = timeRefusal("over the size limit", big) && ok;
    ok = timeRefusal("40,000 levels deep", deep) && ok;
    return ok ? 0 : 1;
}
