// Import profile exchange file round trip against a raw baseline, on SQLite
// and (when IV_MARIADB_HOST is set) on MariaDB.
//
//   bench_profileexchange [PAIRS [COLUMNS]]
//       PAIRS pairs per replace list (argument, else BENCH_N, else 1,000),
//       COLUMNS columns per mapping (default 300)
//
// The profile has 20 entries, each with a mapping of its own; the mappings'
// columns name 200 constraints and 200 replace lists between them. A pass
// of the exchange exports the stored profile to a file, empties the
// profile tables (not timed) and imports the file. The raw baseline puts
// back the rows that import wrote, read before and deleted (not timed),
// with prepared multi-row INSERTs in one transaction. The sides alternate
// which goes first; every pass's row counts are checked. Printed per side:
// median time with spread and this process's CPU time, and a "ratio" line
// per back end (raw time / exchange time); the export and the import are
// also shown alone.

#include "BenchStats.h"
#include "BenchSupport.h"

#include "ArticleGenerator.h"
#include "core/items/OV_ImportProfile.h"
#include "core/items/OV_ImportProfileEntry.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_ImportConstraint_Db_Object.h"
#include "db/tables/OV_ImportReplaceList_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportConstraint.h"
#include "import/OV_ImportMappingController.h"
#include "import/OV_ImportReplaceList.h"
#include "profiles/OV_ImportProfileStore.h"
#include "profiles/OV_MappingStore.h"
#include "profiles/OV_ProfileExchange.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// With the default 300 columns the 20 mappings hold 6000 columns, so each of the 200 constraints
// and 200 lists is named 30 times.
const int kEntries = 20;
const int kConstraints = 200;
const int kLists = 200;

// Insert order; deletes go the other way.
const QStringList kTables{QStringLiteral("ImportConstrains"), QStringLiteral("ImportReplaceLists"),
                          QStringLiteral("Mappings"), QStringLiteral("ImportProfiles"),
                          QStringLiteral("ImportProfileEntries")};

// The values of each row stand in the order of columns. insertRows relies on that, because it
// binds by position.
struct TableRows
{
    QStringList columns;
    QList<QVariantList> rows;
};

// Returns -1 when the query fails, a value no real row count can have.
int count(Orvelo_DB_Connection &connection, const QString &table)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlQuery q(connection.database());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + d.quote(table)) && q.next() ? q.value(0).toInt() : -1;
}

// The result follows the order of kTables, so two lists can be compared directly and countsText
// can name each number by its index.
QList<int> counts(Orvelo_DB_Connection &connection)
{
    QList<int> result;
    for (const QString &table : kTables)
        result << count(connection, table);
    return result;
}

QString countsText(const QList<int> &list)
{
    QStringList parts;
    for (qsizetype i = 0; i < list.size(); ++i)
        parts << QStringLiteral("%1 %2").arg(kTables.at(i)).arg(list.at(i));
    return parts.join(QStringLiteral(", "));
}

// Runs through kTables backwards, so profile entries go before the mappings they name, and
// constraints and replace lists go last. No transaction is opened here: after a failure the tables
// already emptied may stay so, and the callers end the run.
bool clearTables(Orvelo_DB_Connection &connection)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    for (qsizetype i = kTables.size() - 1; i >= 0; --i) {
        QSqlQuery q(connection.database());
        if (!q.exec(QStringLiteral("DELETE FROM ") + d.quote(kTables.at(i)))) {
            std::fprintf(stderr, "delete %s: %s\n", qPrintable(kTables.at(i)), qPrintable(q.lastError().text()));
            return false;
        }
    }
    return true;
}

// Takes the column names from the result itself, so the raw baseline copies whatever columns the
// table has without a list kept here. An empty table still yields its column names, with no rows.
bool readTable(Orvelo_DB_Connection &connection, const QString &table, TableRows &out)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlQuery q(connection.database());
    // Has to be set before exec to take effect; the driver then need not cache rows for moving
    // backwards.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM ") + d.quote(table)))
        return false;
    const QSqlRecord record = q.record();
    out = {};
    for (int c = 0; c < record.count(); ++c)
        out.columns << record.fieldName(c);
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < record.count(); ++c)
            row << q.value(c);
        out.rows << row;
    }
    return true;
}

// Inserts rows with prepared multi-row INSERTs.
bool insertRows(QSqlDatabase &db, const OV_SqlDialect &d, const QString &table, const TableRows &data)
{
    // Limits a statement to about 4000 bound values: 8 columns give 500 rows, so 1200 rows go out
    // as 500, 500 and 200. A table wider than 4000 columns would still get one row per statement.
    // The column list must not be empty, as it is the divisor; a list filled by readTable has at
    // least one.
    const int perStatement = qMax(1, 4000 / int(data.columns.size()));
    QStringList quoted;
    for (const QString &c : data.columns)
        quoted << d.quote(c);
    QString one = QStringLiteral("(");
    for (qsizetype c = 0; c < data.columns.size(); ++c)
        one += c == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    one += QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(d.quote(table), quoted.join(QLatin1Char(',')));
    // A table without rows never enters the loop and counts as success. Opening and ending the
    // transaction is left to the caller.
    for (qsizetype from = 0; from < data.rows.size(); from += perStatement) {
        const int k = int(qMin<qsizetype>(perStatement, data.rows.size() - from));
        // The text is built and prepared for each batch, because the last one may need fewer row
        // groups than the others.
        QString sql = head;
        for (int r = 0; r < k; ++r)
            sql += r == 0 ? one : QLatin1Char(',') + one;
        QSqlQuery q(db);
        if (!q.prepare(sql))
            return false;
        // The position runs on across all rows of the statement: with 3 columns, the second row
        // binds positions 3 to 5.
        int pos = 0;
        for (int r = 0; r < k; ++r) {
            for (const QVariant &v : data.rows.at(from + r))
                q.bindValue(pos++, v);
        }
        if (!q.exec()) {
            std::fprintf(stderr, "raw insert %s: %s\n", qPrintable(table), qPrintable(q.lastError().text()));
            return false;
        }
    }
    return true;
}

// The source profile with everything it names; its id, null on failure.
QUuid seed(Orvelo_DB_Connection &connection, const QUuid &clientId, int pairs, int columns)
{
    Orvelo_Assortment assortment;
    assortment.setId(QUuid::createUuid());
    assortment.setGln(QStringLiteral("BENCHX"));
    assortment.setClientId(clientId);
    assortment.setName(QStringLiteral("Austausch"));
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(connection);
    if (!assortments.insertItem(assortment))
        return {};

    QList<QUuid> constraintIds;
    QList<OrveloItem> constraintRows;
    for (int i = 0; i < kConstraints; ++i) {
        OV_ImportConstraint c;
        c.setId(QUuid::createUuid());
        c.setName(QStringLiteral("Bedingung %1").arg(i));
        OV_ImportConstraintEntry condition;
        // Keeps the condition within the mapping's columns: with 50 columns, constraint 120 tests
        // column 20.
        condition.setColumn(i % columns);
        condition.setOp(0);
        condition.setCompareValue(QStringLiteral("Wert %1").arg(i));
        c.setEntries({condition});
        constraintIds << c.id();
        constraintRows << OV_ImportMappingController::rowOf(c);
    }
    OV_ImportConstraint_Db_Object constraints;
    constraints.setConnection(connection);
    // The constraints are small, one condition each, so all 200 are handed over in a single call,
    // unlike the replace lists below.
    if (!constraints.insert(constraintRows)) {
        std::fprintf(stderr, "constraints: %s\n", qPrintable(constraints.lastError()));
        return {};
    }

    QList<QUuid> listIds;
    QList<OrveloItem> listRows;
    for (int i = 0; i < kLists; ++i) {
        OV_ImportReplaceList list;
        list.setId(QUuid::createUuid());
        list.setName(QStringLiteral("Liste %1").arg(i));
        list.setOtherwise(QStringLiteral("sonst"));
        QHash<QString, QString> replace;
        // The search texts are the same in every list, while the replacement carries the list
        // number: pair 7 of list 3 turns "von 7 ä" into "nach 3/7 ß". The umlaut and the sharp s
        // send non-ASCII text through both the file and the database. At 1000 pairs the lists hold
        // 200000 pairs together.
        for (int p = 0; p < pairs; ++p)
            replace.insert(QStringLiteral("von %1 ä").arg(p), QStringLiteral("nach %1/%2 ß").arg(i).arg(p));
        list.setReplaceStrings(replace);
        listIds << list.id();
        listRows << OV_ImportMappingController::rowOf(list);
    }
    // One list per statement: a statement of all of them passes a server's
    // packet limit.
    OV_ImportReplaceList_Db_Object lists;
    lists.setConnection(connection);
    for (const OrveloItem &row : std::as_const(listRows)) {
        if (!lists.insert({row})) {
            std::fprintf(stderr, "replace lists: %s\n", qPrintable(lists.lastError()));
            return {};
        }
    }

    OV_MappingStore mappings(connection);
    QList<OV_ImportProfileEntry> entries;
    for (int m = 0; m < kEntries; ++m) {
        OV_MappingDefinition mapping;
        mapping.setId(QUuid::createUuid());
        mapping.setName(QStringLiteral("Zuordnung %1").arg(m));
        mapping.setMappingType(20);
        mapping.setCsvSeparator(QStringLiteral(";"));
        QList<OV_ImportColumnDef> defs;
        for (int c = 0; c < columns; ++c) {
            // Numbers the columns across all mappings, so the second mapping carries on in the
            // constraints and lists where the first stopped. With 300 columns, column 0 of mapping
            // 1 has k = 300 and takes index 100. From ten columns per mapping upwards, every
            // constraint and list is named at least once.
            const int k = m * columns + c;
            OV_ImportColumnDef column;
            column.setName(QStringLiteral("Spalte %1").arg(c));
            column.setPosition(c);
            column.setConstraintId(constraintIds.at(k % kConstraints));
            column.setMappingId(listIds.at(k % kLists));
            defs << column;
        }
        mapping.setImportColumns(defs);
        // Saved before the profile, whose entries refer to the mapping by its id.
        if (const OV_Result<> saved = mappings.save(mapping); !saved) {
            std::fprintf(stderr, "mapping: %s\n", qPrintable(saved.errorMessage()));
            return {};
        }
        OV_ImportProfileEntry entry;
        entry.setId(QUuid::createUuid());
        // Sequence numbers start at 1, while the mapping names and the file patterns count from 0.
        entry.setSequence(m + 1);
        entry.setMappingId(mapping.id());
        entry.setAssortmentId(assortment.id());
        entry.setAction(30);
        entry.setWildcard(QStringLiteral("*_%1.csv").arg(m));
        entries << entry;
    }
    OV_ImportProfile profile;
    profile.setId(QUuid::createUuid());
    profile.setName(QStringLiteral("Austausch"));
    profile.setEntries(entries);
    if (const OV_Result<> saved = OV_ImportProfileStore(connection).save(profile); !saved) {
        std::fprintf(stderr, "profile: %s\n", qPrintable(saved.errorMessage()));
        return {};
    }
    return profile.id();
}

// Seeds one back end, then lets the exchange and the raw baseline take turns on the same tables.
// Each side leaves the tables filled for the next, so a failure on either side ends the run for
// this back end.
bool bench(const QString &label, const OV_ConnectionText &text, int pairs, int columns)
{
    ORV_Db_Controller controller;
    if (!benchOpenDatabase(controller, label, text))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    // This function runs once per back end, so the shared mapping controller has to be pointed at
    // the current connection each time, before seeding and exchange use it.
    OV_ImportMappingController::instance()->setDbConnection(connection);
    const QUuid clientId = controller.clientId();
    // Not const: each import reports the id of the profile it stored, and the next export needs
    // that one.
    QUuid profileId = seed(connection, clientId, pairs, columns);
    if (profileId.isNull()) {
        std::fprintf(stderr, "%s: seeding failed\n", qPrintable(label));
        return false;
    }
    // Taken right after seeding; both sides must arrive at these counts again in every pass.
    const QList<int> expected = counts(connection);
    // Deletes itself and the exported file when the function returns, also on the early returns.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("profile.json"));
    // Compares the number of rows per table, not their contents. On a difference it prints both
    // lists, so the table concerned can be read from the message.
    const auto sameCounts = [&](const char *side) {
        const QList<int> found = counts(connection);
        if (found == expected)
            return true;
        std::fprintf(stderr, "%s %s: rows %s, expected %s\n", qPrintable(label), side, qPrintable(countsText(found)),
                     qPrintable(countsText(expected)));
        return false;
    };

    Bench::Side exchange;
    Bench::Side exportSide;
    Bench::Side importSide;
    Bench::Side raw;
    // A pass is one whole round trip, so the time per row that the statistics work out is the time
    // per round trip.
    exchange.rowsPerPass = exportSide.rowsPerPass = importSide.rowsPerPass = raw.rowsPerPass = 1;
    qint64 fileBytes = 0;
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        const auto own = [&] {
            // The laps add up export and import and are stopped in between, which keeps reading
            // the file size and emptying the tables out of the exchange time. The two stopwatches
            // inside time each half alone.
            Bench::Laps laps;
            laps.start();
            Bench::Stopwatch exportWatch;
            const OV_Result<OV_ProfileExchange::Done> exported
                = OV_ProfileExchange(connection).exportProfile(profileId, file);
            exportSide.add(exportWatch);
            laps.stop();
            if (!exported) {
                std::fprintf(stderr, "%s export: %s\n", qPrintable(label), qPrintable(exported.errorMessage()));
                return false;
            }
            fileBytes = QFileInfo(file).size();
            // The import has to start from empty tables: it then must create all the rows itself,
            // and the count check afterwards shows whether it did.
            if (!clearTables(connection))
                return false;
            laps.start();
            Bench::Stopwatch importWatch;
            const OV_Result<OV_ProfileExchange::Done> imported
                = OV_ProfileExchange(connection).importProfile(file, clientId);
            importSide.add(importWatch);
            laps.stop();
            if (!imported) {
                std::fprintf(stderr, "%s import: %s %s\n", qPrintable(label), qPrintable(imported.errorMessage()),
                             qPrintable(imported.error().detail()));
                return false;
            }
            exchange.add(laps);
            // The next pass exports the profile just imported. The raw side in between does not
            // disturb this, as it puts the same rows back with their ids.
            profileId = imported->profileId;
            return sameCounts("exchange");
        };
        // Copies all five tables into memory before the first delete, so a failed read returns
        // with the stored rows untouched. The rows are those of the latest import, or the seeded
        // ones if this side runs first.
        const auto plain = [&] {
            QList<TableRows> tables;
            for (const QString &table : kTables) {
                TableRows rows;
                if (!readTable(connection, table, rows))
                    return false;
                tables << rows;
            }
            if (!clearTables(connection))
                return false;
            const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
            QSqlDatabase db = connection.database();
            // Started only after reading and emptying, so the raw time covers the transaction, the
            // inserts and the commit.
            Bench::Stopwatch watch;
            bool ok = db.transaction();
            // Follows the order of kTables, with tables holding the copies at the same indexes.
            // The first failed insert stops the loop.
            for (qsizetype t = 0; ok && t < kTables.size(); ++t)
                ok = insertRows(db, d, kTables.at(t), tables.at(t));
            // The comma expression rolls back and then yields false, so a failed insert cannot
            // reach the commit.
            ok = ok ? db.commit() : (db.rollback(), false);
            raw.add(watch);
            return ok && sameCounts("raw");
        };
        if (!Bench::alternate(pass, own, plain))
            return false;
    }
    // The file size is that of the last export, in units of 1048576 bytes.
    std::printf("%s: %d entries, %d mappings of %d columns, %d constraints, %d replace lists of %d pairs; "
                "file %.1f MB; rows: %s\n",
                qPrintable(label), kEntries, kEntries, columns, kConstraints, kLists, pairs, fileBytes / 1048576.0,
                qPrintable(countsText(expected)));
    Bench::printSide(label + QStringLiteral(" exchange"), "round trips", exchange);
    Bench::printSide(label + QStringLiteral(" of it export"), "round trips", exportSide);
    Bench::printSide(label + QStringLiteral(" of it import"), "round trips", importSide);
    Bench::printSide(label + QStringLiteral(" raw"), "round trips", raw);
    Bench::printRatio(label, exchange, raw);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    // Returns an error text, empty on success. The model is loaded once, before any back end is
    // opened.
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "data model: %s\n", qPrintable(model));
        return 1;
    }
    const QStringList args = app.arguments();
    const int pairs = benchRowCount(args, 1000);
    // Text that is not a number converts to 0 and is caught by the check below, as are negative
    // values. This matters because seed divides by the column count.
    const int columns = args.size() > 2 ? args.at(2).toInt() : 300;
    if (pairs <= 0 || columns <= 0) {
        std::fprintf(stderr, "usage: bench_profileexchange [PAIRS [COLUMNS]]\n");
        return 2;
    }
    const bool ok = benchOnEachBackend(QStringLiteral("benchpx"), [&](const QString &label, const OV_ConnectionText &text) {
        return bench(label, text, pairs, columns);
    });
    // Exit codes: 0 when the back ends ran through, 1 for a failed model or benchmark, 2 for wrong
    // arguments.
    return ok ? 0 : 1;
}
