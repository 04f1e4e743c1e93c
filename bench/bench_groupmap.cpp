// Group-map import speed: a file of N lines (argument or BENCH_N, default
// 100000) assigning N pool articles to the leaves of a group system (one
// leaf per 50 lines, 2000 at the default), on SQLite and (with
// IV_MARIADB_HOST) MariaDB. Alternated passes of the import with option 0
// into an emptied map against a raw baseline: a plain split of the file,
// one article lookup, one leaf lookup and multi-row INSERTs in one
// transaction. The ratio's target is >= 0.5.
#include "ArticleGenerator.h"
#include "BenchStats.h"
#include "BenchSupport.h"
#include "BenchPool.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "import/OV_GroupMapImport.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// What prepare() leaves for the two timed sides: the ids they work on and the path of the shared
// input file. lines counts the data lines without the header, and serves both as the rows per pass
// and as the number of entries each pass must leave behind.
struct Setup
{
    QUuid poolId, systemId, mapId;
    QString file;
    qint64 lines = 0;
};

// The values are bound by position, so their order must follow the question marks in sql. error is
// written only on failure and is otherwise left as it was.
bool run(QSqlDatabase db, const QString &sql, const QVariantList &values, QString *error)
{
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        *error = query.lastError().text();
        return false;
    }
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

// Multi-row INSERTs of the rows (each columns.size() values), as many rows a
// statement as the dialect binds.
bool insertRows(QSqlDatabase db, const OV_SqlDialect &d, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows, QString *error)
{
    QStringList quoted;
    for (const QString &c : columns)
        quoted << d.quote(c);
    const QString one = QStringLiteral("(") + QStringList(columns.size(), QStringLiteral("?")).join(',') + ')';
    // A statement binds rows times columns values, so the dialect's limit is divided by the column
    // count and capped at 500 rows. With 8 columns a limit of 999 would give 124 rows. The lower
    // bound of 1 keeps the loop below advancing; columns must not be empty, as its size is the
    // divisor.
    const int perStatement = qMax(1, qMin(500, d.valuesPerInsert() / int(columns.size())));
    for (qsizetype from = 0; from < rows.size(); from += perStatement) {
        // The last statement takes what is left: 1050 rows at 500 a statement go out as 500, 500
        // and 50. No rows at all means no statement and success.
        const qsizetype count = qMin<qsizetype>(perStatement, rows.size() - from);
        QVariantList values;
        for (qsizetype i = from; i < from + count; ++i)
            values += rows.at(i);
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(d.quote(table), quoted.join(','))
                            + QStringList(count, one).join(',');
        // There is no transaction in here, so undoing the batches already written when a later one
        // fails is up to the caller's transaction.
        if (!run(db, sql, values, error))
            return false;
    }
    return true;
}

// Builds everything both sides share, once per back end and outside the timing: the article pool,
// a group system with its leaves, one map tied to the pool, and the file whose lines name those
// articles and leaves.
bool prepare(ORV_Db_Controller &controller, const QString &label, int n, const QTemporaryDir &dir, Setup *setup)
{
    ArticleGenerator::Profile profile;
    profile.poolArticles = n;
    profile.details = false;
    profile.assortmentPercent = 0;
    ArticleGenerator::Dataset data;
    if (!benchWritePool(controller, label, profile, data))
        return false;
    QSqlDatabase db = controller.connection().database();
    const OV_SqlDialect &d = OV_SqlDialect::dialect(controller.connection().dialectKind());
    setup->poolId = data.poolAssortmentId;
    setup->systemId = QUuid::createUuid();
    setup->mapId = QUuid::createUuid();
    // The division drops the remainder, and fewer than 50 articles still get one leaf, which also
    // keeps the modulo that spreads the lines from dividing by zero.
    const int leaves = qMax(1, n / 50);
    QList<QVariantList> entries;
    // The leaves are named G0, G1 and so on; the file lines below use the same names, and the raw
    // side finds the entry ids through them.
    for (int i = 0; i < leaves; ++i)
        entries.append({d.uuidValue(QUuid::createUuid()), d.uuidValue(setup->systemId),
                        QStringLiteral("G%1").arg(i), QStringLiteral("leaf")});
    QString error;
    // The chain stops at the first failure, so error holds the text of the statement that broke
    // it. It goes from the system to its entries, then the map, then the link from pool to map, so
    // each row is written after the rows whose ids it carries.
    const bool ok = run(db, QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                .arg(d.quote("GroupSystem"), d.quote("Id"), d.quote("Name")),
                        {d.uuidValue(setup->systemId), QStringLiteral("bench")}, &error)
                    && insertRows(db, d, "GroupSystemEntry", {"Id", "GroupSystemId", "GroupId", "GroupType"}, entries,
                                  &error)
                    && run(db, QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                                   .arg(d.quote("GroupMap"), d.quote("Id"), d.quote("GroupSystemId"), d.quote("Name")),
                           {d.uuidValue(setup->mapId), d.uuidValue(setup->systemId),
                            setup->poolId.toString(QUuid::WithoutBraces)},
                           &error)
                    && run(db, QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                   .arg(d.quote("AssortmentXGroupMap"), d.quote("AssortmentId"), d.quote("GroupMapId")),
                           {d.uuidValue(setup->poolId), d.uuidValue(setup->mapId)}, &error);
    if (!ok) {
        std::fprintf(stderr, "%s set-up: %s\n", qPrintable(label), qPrintable(error));
        return false;
    }
    QByteArray csv = "Group;EAN\n";
    qint64 line = 0;
    for (const ArticleGenerator::Article &article : data.all()) {
        csv += QStringLiteral("G%1;%2\n").arg(line % leaves).arg(article.ean).toUtf8();
        ++line;
    }
    // Taken from the articles actually written rather than from n, so the later count checks
    // compare with the real content of the file.
    setup->lines = line;
    setup->file = dir.filePath(QStringLiteral("groupmap.csv"));
    QFile file(setup->file);
    // The local QFile closes when this function returns, which flushes its buffer before either
    // side opens the file by its path.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size()) {
        std::fprintf(stderr, "%s: cannot write the file\n", qPrintable(label));
        return false;
    }
    std::printf("%s: %lld lines over %d leaves\n", qPrintable(label), setup->lines, leaves);
    return true;
}

bool runBackend(const QString &label, const OV_ConnectionText &text, int n)
{
    ORV_Db_Controller controller;
    // loadModel() returns an empty text on success; the database is opened only after that.
    if (!ArticleGenerator::loadModel().isEmpty() || !benchOpenDatabase(controller, label, text))
        return false;
    // Owns the input file and removes it when it goes out of scope, so it has to live until the
    // last pass is done.
    QTemporaryDir dir;
    Setup setup;
    if (!prepare(controller, label, n, dir, &setup))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    QSqlDatabase db = connection.database();
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    // Clears the whole table, not one map's rows. countEntries likewise counts the whole table, so
    // its result is what the current pass wrote.
    const QString emptyMap = QStringLiteral("DELETE FROM ") + d.quote("GroupMapEntry");
    // A failed query gives -1, which can never equal the expected line count, so the pass is then
    // reported as failed.
    const auto countEntries = [&] {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + d.quote("GroupMapEntry")) && q.next()
                   ? q.value(0).toLongLong()
                   : -1;
    };

    Bench::Side own, raw;
    own.rowsPerPass = raw.rowsPerPass = setup.lines;
    QString error;
    // Emptying the map and building the import object happen before the stopwatch starts, and the
    // checks come after its time is taken, so only importGroupMap() is measured.
    const auto ownSide = [&] {
        if (!run(db, emptyMap, {}, &error))
            return false;
        OV_GroupMapImportParams params{setup.systemId, setup.poolId, setup.file, 0, QStringLiteral("UTF-8")};
        OV_GroupMapImport import(params);
        import.setDbConnection(connection);
        import.setClientId(controller.clientId());
        import.setPoolId(setup.poolId);
        QStringList errors;
        // A connection to a plain functor calls it directly when the signal is emitted, so no
        // event loop is needed to collect the messages.
        QObject::connect(&import, &OV_GroupMapImport::error, [&errors](const QString &e) { errors << e; });
        Bench::Stopwatch watch;
        import.importGroupMap();
        own.add(watch);
        // An import that reports nothing can still have skipped lines, so the number of entries is
        // compared as well.
        if (!errors.isEmpty() || countEntries() != setup.lines) {
            std::fprintf(stderr, "%s import: %s (%lld entries)\n", qPrintable(label), qPrintable(errors.join('\n')),
                         countEntries());
            return false;
        }
        return true;
    };
    const auto rawSide = [&] {
        if (!run(db, emptyMap, {}, &error))
            return false;
        // Started before the file is opened, so reading, splitting, both lookups and the inserts
        // all count towards the baseline.
        Bench::Stopwatch watch;
        QFile file(setup.file);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // Without SkipEmptyParts the final newline would add an empty last line, and reading its
        // second cell below would be out of range.
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        // These map an EAN to its article id and a group name to its entry id. The ids stay as the
        // driver returned them and are bound again unconverted.
        QHash<QString, QVariant> articles, leaves;
        QSqlQuery q(db);
        // Rows are read once from first to last, so the driver need not keep them for going back.
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                      .arg(d.quote("EAN"), d.quote("Id"), d.quote("Article"), d.quote("AssortmentId")));
        q.addBindValue(d.uuidValue(setup.poolId));
        if (!q.exec())
            return false;
        while (q.next())
            articles.insert(q.value(0).toString(), q.value(1));
        q.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                      .arg(d.quote("GroupId"), d.quote("Id"), d.quote("GroupSystemEntry"), d.quote("GroupSystemId")));
        q.addBindValue(d.uuidValue(setup.systemId));
        if (!q.exec())
            return false;
        while (q.next())
            leaves.insert(q.value(0).toString(), q.value(1));
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QList<QVariantList> rows;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringList f = lines.at(i).split(';');
            // The values follow the column list given to insertRows below. For a line starting
            // with G7, cell 0 finds the leaf id and cell 1 the article id; both cells are also
            // stored as text.
            rows.append({d.uuidValue(QUuid::createUuid()), d.uuidValue(setup.mapId), articles.value(f.at(1)),
                         leaves.value(f.at(0)), f.at(1), f.at(0), now, 0});
        }
        // Spans all batches, so a failure in one of them marks the whole set as failed.
        OV_TransactionScope scope(connection);
        if (!insertRows(db, d, "GroupMapEntry",
                        {"Id", "GroupMapId", "ArticleId", "GroupSystemEntryId", "EAN", "Group", "LastChanged", "Deleted"},
                        rows, &error))
            scope.fail();
        // The transaction ends before the time is taken, so closing it is part of the measured
        // work.
        const bool ok = scope.end();
        raw.add(watch);
        if (!ok)
            std::fprintf(stderr, "%s raw: %s\n", qPrintable(label), qPrintable(error));
        return ok && countEntries() == setup.lines;
    };
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        if (!Bench::alternate(pass, ownSide, rawSide))
            return false;
    }
    Bench::printSide(label + QStringLiteral(" group-map import"), "lines", own);
    Bench::printSide(label + QStringLiteral(" raw baseline"), "lines", raw);
    Bench::printRatio(label + QStringLiteral(" import over raw"), own, raw);
    const double ratio = Bench::ratio(own, raw).median;
    // A missed target is only printed; the function still returns true and the exit code does not
    // change.
    std::printf("%s: target ratio >= 0.5 %s\n", qPrintable(label), ratio >= 0.5 ? "met" : "missed");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 100000);
    const bool ok = benchOnEachBackend(QStringLiteral("bench_groupmap"),
                                       [n](const QString &label, const OV_ConnectionText &text) {
                                           return runBackend(label, text, n);
                                       });
    return ok ? 0 : 1;
}
