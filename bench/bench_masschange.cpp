// Mass data change speed: N ticked pool articles (argument or BENCH_N,
// default 100000) receive 10 fields and 3 flags of one source article on
// SQLite and (with IV_MARIADB_HOST) MariaDB, in the dialog's batches. Raw
// baseline in the same run: per batch one transaction of prepared UPDATEs of
// the same columns, and the same history rows and ArticleXFlag rows, each
// kind in one prepared statement per batch.
// Alternated passes; "ratio" per back end (target >= 0.5) with CPU time, and
// the peak memory of the change's passes (bounded by the batch).
#include "ArticleGenerator.h"
#include "BenchMemory.h"
#include "BenchPool.h"
#include "BenchStats.h"
#include "BenchSupport.h"
#include "articlelist/OV_MassDataChangeRun.h"
#include "core/items/OV_FlagEntry.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_SqlValue.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_ArticleStatements.h"
#include "db/tables/OV_FlagEntry_DB_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>
#include <map>

namespace {

// Order matters here: rawPass selects these columns and reads them back by position, then binds
// them at the same positions in its UPDATE. All three steps, and prepare, build on this one list,
// so a column added here reaches both sides of the comparison.
const QStringList changedFields{"ARTIKELNAME", "TEXT1",      "TEXT2",   "MARKENNAME", "MARKETINGNAME",
                                "FARBE",       "HERSTELLER", "BONKURZTEXT", "KATALOGSEITE", "BONTEXT"};

// Holds what prepare, ownPass and rawPass share for one database. runBackend fills it once before
// the first pass, and the passes only read the ids, so both sides work on the same source, targets
// and flags.
struct Backend
{
    QString label;
    // Mutable, so that the const run() can use the connection as a non-const object.
    mutable Orvelo_DB_Connection connection;
    // Null until runBackend sets it; bound and quote dereference it without a check, so neither
    // may be called earlier.
    const OV_SqlDialect *dialect = nullptr;
    OV_SqlDriver driver;
    QUuid source;
    QList<QUuid> targets;
    QList<QUuid> flags;

    QVariant bound(const QVariant &value, QMetaType::Type type) const
    {
        return OV_SqlValue::toSql(value, type, *dialect, driver);
    }
    QString quote(const QString &name) const { return dialect->quote(name); }
    // Prints the driver's message with the back end's label on failure, so callers can just pass
    // the false on.
    bool exec(QSqlQuery &query) const
    {
        if (query.exec())
            return true;
        std::fprintf(stderr, "%s: %s\n", qPrintable(label), qPrintable(query.lastError().text()));
        return false;
    }
    // Binds the values by position, so they must stand in the order of the question marks in the
    // statement.
    bool run(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery query(connection.database());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        return exec(query);
    }
};

QStringList quoted(const Backend &b, const QStringList &names)
{
    QStringList result;
    for (const QString &name : names)
        result << b.quote(name);
    return result;
}

// The source's fields take values of their own for this side's pass and
// the targets lose their flags, so that the pass changes every target.
bool prepare(Backend &b, const QString &tag)
{
    QStringList sets;
    QVariantList values;
    for (const QString &field : changedFields) {
        sets << b.quote(field) + QStringLiteral(" = ?");
        // Pass 0 of the project's side writes "o0 ARTIKE" into ARTIKELNAME, and the baseline of
        // the same pass "r0 ARTIKE". Since each side and pass has its own tag, the source differs
        // from what the side before left in the targets.
        values << b.bound(QStringLiteral("%1 %2").arg(tag, field.left(6)), QMetaType::QString);
    }
    // The id comes last because its mark follows the ten marks of the SET list.
    values << b.bound(b.source, QMetaType::QUuid);
    // The second statement runs only if the first succeeded. Its "<>" spares the source's own flag
    // rows: runBackend inserts them just once, and every later pass still has to copy them.
    return b.run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                     .arg(b.quote(QStringLiteral("Article")), sets.join(QStringLiteral(", ")), b.quote(QStringLiteral("Id"))),
                 values)
        && b.run(QStringLiteral("DELETE FROM %1 WHERE %2 <> ?")
                     .arg(b.quote(QStringLiteral("ArticleXFlag")), b.quote(QStringLiteral("ArticleId"))),
                 {b.bound(b.source, QMetaType::QUuid)});
}

// The project's side: the dialog's plan run on the connection.
bool ownPass(Backend &b, OV_MassDataChangeRun::Outcome &outcome)
{
    // The source is read inside the timed span; rawPass does the same, so neither side gets this
    // step for free.
    QList<Orvelo_Artikel> loaded;
    Orvelo_Artikel_Db_Object reader;
    reader.setConnection(b.connection);
    // The list is tested as well as the result, because loaded.first() below needs an element.
    if (!reader.selectByIds({b.source}, loaded, true) || loaded.isEmpty())
        return false;
    OV_MassDataChangeRun run(b.connection);
    OV_MassDataChangeRun::Plan plan;
    // The template is filled from the loaded source one field at a time, over the same list that
    // the baseline's UPDATE uses.
    for (const QString &field : changedFields)
        OV_MassDataChangeRun::copyDataGroup(loaded.first(), field, QStringLiteral("article"), plan.templateArticle);
    plan.withTemplate = true;
    plan.copyFlags = true;
    const OV_Result<QSet<QUuid>> flags = run.flagsOf(b.source);
    if (!flags)
        return false;
    plan.sourceFlags = flags.value();
    plan.targets = b.targets;
    outcome = run.run(plan);
    if (!outcome.error.isEmpty())
        std::fprintf(stderr, "%s: %s\n", qPrintable(b.label), qPrintable(outcome.error));
    // A run without an error still fails the pass if it changed fewer articles than there are
    // targets. Otherwise a run that skipped rows would give a time that can't be compared with the
    // baseline.
    return outcome.error.isEmpty() && outcome.changed == b.targets.size();
}

// The baseline: the same rows by prepared statements, one transaction per batch.
bool rawPass(Backend &b)
{
    QSqlDatabase db = b.connection.database();
    const QSqlRecord history = db.record(QStringLiteral("Articlehistory"));
    QStringList columns;
    // The columns come from the history table itself rather than from a fixed list. ChangeId and
    // ChangeDate are left out because the copy statement adds them with bound values. The same
    // names are then selected from Article, so they have to exist there too.
    for (int i = 0; i < history.count(); ++i)
        if (history.fieldName(i) != QLatin1String("ChangeId") && history.fieldName(i) != QLatin1String("ChangeDate"))
            columns << b.quote(history.fieldName(i));
    QVariantList values;
    {
        // The block ends the query, and with it the open result, before the first batch starts its
        // transaction.
        QSqlQuery read(db);
        read.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(quoted(b, changedFields).join(QStringLiteral(", ")), b.quote(QStringLiteral("Article")), b.quote(QStringLiteral("Id"))));
        read.addBindValue(b.bound(b.source, QMetaType::QUuid));
        if (!b.exec(read) || !read.next())
            return false;
        for (int i = 0; i < changedFields.size(); ++i)
            values << read.value(i);
    }
    QStringList sets;
    for (const QString &field : changedFields)
        sets << b.quote(field) + QStringLiteral(" = ?");
    // The columns the change writes: the fields and LastChanged.
    sets << b.quote(QStringLiteral("LastChanged")) + QStringLiteral(" = ?");
    QSqlQuery update(db);
    // The marks are 0 to 9 for the fields, 10 for LastChanged and 11 for the Id; the bindValue
    // calls below count on these positions.
    update.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                       .arg(b.quote(QStringLiteral("Article")), sets.join(QStringLiteral(", ")), b.quote(QStringLiteral("Id"))));
    // The history and flag rows of a batch go in one statement each, as the
    // project's side sends them: per row they would cost one round trip
    // each on a server. Prepared once per batch size.
    struct BatchStatements
    {
        // Marks 0 and 1 are ChangeDate and ChangeId, so the article at index i in the batch is
        // bound at i + 2.
        QSqlQuery copy;
        // Holds nothing but article ids, so index i is also the mark.
        QSqlQuery unflag;
        // Takes an article id and a flag id for each pair, which makes six marks per article with
        // three flags.
        QSqlQuery flag;
    };
    // A std::map leaves its elements in place when another is added, so the references that
    // statementsFor hands out stay valid.
    std::map<qsizetype, BatchStatements> bySize;
    // Returns the statements for a batch size and prepares them at the first request. Batches of
    // equal length reuse one entry; a shorter last batch needs its own, as the number of marks is
    // part of the SQL text.
    const auto statementsFor = [&](qsizetype size) -> BatchStatements & {
        auto found = bySize.find(size);
        if (found != bySize.end())
            return found->second;
        const QString ids = QStringList(size, QStringLiteral("?")).join(QLatin1Char(','));
        BatchStatements &s = bySize.emplace(size, BatchStatements{QSqlQuery(db), QSqlQuery(db), QSqlQuery(db)}).first->second;
        // Placeholder %2 appears twice, so the insert list and the select list are the same text
        // and their columns line up. The two bound marks follow them in the order ChangeDate,
        // ChangeId.
        s.copy.prepare(QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %2, ?, ? FROM %5 WHERE %6 IN (%7)")
                           .arg(b.quote(QStringLiteral("Articlehistory")), columns.join(QStringLiteral(", ")),
                                b.quote(QStringLiteral("ChangeDate")), b.quote(QStringLiteral("ChangeId")),
                                b.quote(QStringLiteral("Article")), b.quote(QStringLiteral("Id")), ids));
        s.unflag.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                             .arg(b.quote(QStringLiteral("ArticleXFlag")), b.quote(QStringLiteral("ArticleId")), ids));
        // A batch of 100 articles with three flags gives 300 pairs and so 600 marks. Without flags
        // the list is empty and the statement has no values, which is why it is skipped below in
        // that case.
        const QStringList pairs(size * b.flags.size(), QStringLiteral("(?, ?)"));
        s.flag.prepare(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES %4")
                           .arg(b.quote(QStringLiteral("ArticleXFlag")), b.quote(QStringLiteral("ArticleId")),
                                b.quote(QStringLiteral("FlagId")), pairs.join(QStringLiteral(", "))));
        return s;
    };
    QVariantList flagIds;
    for (const QUuid &f : std::as_const(b.flags))
        flagIds << b.bound(f, QMetaType::QUuid);
    // Taken once, so every batch writes the same time to LastChanged and ChangeDate.
    const QVariant now = b.bound(QDateTime::currentDateTime(), QMetaType::QDateTime);
    // Uses the run's own default batch size, which ownPass leaves as it is, so the work is cut
    // into transactions in the same way.
    for (const QList<QUuid> &batch :
         OV_ArticleStatements::chunks(b.targets, OV_MassDataChangeRun::defaultBatchSize)) {
        // One scope per batch: it is left through end() on success and through fail() after an
        // error. Batches that ended before a failure are not touched by it.
        OV_TransactionScope scope(b.connection);
        BatchStatements &s = statementsFor(batch.size());
        s.copy.bindValue(0, now);
        // One ChangeId is created per batch and shared by all its history rows.
        s.copy.bindValue(1, b.bound(QUuid::createUuid(), QMetaType::QUuid));
        bool ok = true;
        // Runs on across the articles of the batch instead of restarting. With three flags,
        // article 2 and flag 1 land on marks 14 and 15, since six whole pairs and one more come
        // before them.
        int flagAt = 0;
        // Stops at the first failed UPDATE. The batch statements are then only partly bound, but
        // they are not executed either, as ok is false.
        for (qsizetype i = 0; i < batch.size() && ok; ++i) {
            const QVariant id = b.bound(batch.at(i), QMetaType::QUuid);
            for (int v = 0; v < values.size(); ++v)
                update.bindValue(v, values.at(v));
            update.bindValue(int(values.size()), now);
            update.bindValue(int(values.size()) + 1, id);
            // Only the UPDATE is executed per article; the three batch statements just collect
            // their ids in this loop.
            ok = b.exec(update);
            s.copy.bindValue(int(i) + 2, id);
            s.unflag.bindValue(int(i), id);
            for (const QVariant &f : std::as_const(flagIds)) {
                s.flag.bindValue(flagAt++, id);
                s.flag.bindValue(flagAt++, f);
            }
        }
        // The order counts. The history copy reads Article after the updates and so stores the new
        // values. The old flag rows must go before the new ones are inserted, or the delete would
        // remove those as well.
        ok = ok && b.exec(s.copy) && b.exec(s.unflag) && (flagIds.isEmpty() || b.exec(s.flag));
        if (!ok) {
            scope.fail();
            return false;
        }
        if (!scope.end())
            return false;
    }
    return true;
}

// Sets up one database, runs all passes on it and prints the results. It returns false at the
// first failed step, and then no figures are printed for this back end.
bool runBackend(const QString &label, const OV_ConnectionText &text, int n)
{
    ORV_Db_Controller controller;
    ArticleGenerator::Dataset data;
    // The source and n targets.
    if (!benchPool(controller, label, text, n + 1, data))
        return false;
    Backend b;
    b.label = label;
    b.connection = controller.connection();
    b.dialect = &OV_SqlDialect::dialect(b.connection.dialectKind());
    b.driver = OV_SqlDriver(b.connection.driverName());
    // The first pool article is the source and the rest are targets. The pool was asked for n + 1
    // articles, so 100000 targets need a pool of 100001.
    b.source = data.pool.first().id;
    for (qsizetype i = 1; i < data.pool.size(); ++i)
        b.targets << data.pool.at(i).id;
    OV_FlagEntry_DB_Object flags;
    flags.setConnection(b.connection);
    // Creates three flags and assigns each to the source, so a full pass writes three flag rows
    // per target.
    for (int i = 0; i < 3; ++i) {
        OV_FlagEntry flag;
        flag.setValue(OV_FlagEntry::FieldId, QUuid::createUuid());
        flag.setValue(OV_FlagEntry::FieldFlag, QStringLiteral("bench flag %1").arg(i));
        if (!flags.insertItem(flag))
            return false;
        b.flags << flag.value(OV_FlagEntry::FieldId).toUuid();
        if (!b.run(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                       .arg(b.quote(QStringLiteral("ArticleXFlag")), b.quote(QStringLiteral("ArticleId")),
                            b.quote(QStringLiteral("FlagId"))),
                   {b.bound(b.source, QMetaType::QUuid), b.bound(b.flags.last(), QMetaType::QUuid)}))
            return false;
    }
    Bench::Side own;
    Bench::Side raw;
    Bench::MemorySide memory;
    own.rowsPerPass = raw.rowsPerPass = n;
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        // prepare runs before the stopwatch exists, so its two statements are not part of the
        // measured time.
        const auto ownSide = [&] {
            if (!prepare(b, QStringLiteral("o%1").arg(pass)))
                return false;
            Bench::releaseFreedHeap();
            Bench::PeakSampler sampler;
            Bench::Stopwatch watch;
            OV_MassDataChangeRun::Outcome outcome;
            const bool ok = ownPass(b, outcome);
            // Time and peak are recorded before the result is looked at; a failed pass ends the
            // back end anyway, so its figures are never printed.
            own.add(watch);
            memory.add(sampler);
            return ok;
        };
        // Mirrors ownSide with the tag "r" and without a memory sampler, as only the project's
        // side reports its peak.
        const auto rawSide = [&] {
            if (!prepare(b, QStringLiteral("r%1").arg(pass)))
                return false;
            Bench::Stopwatch watch;
            const bool ok = rawPass(b);
            raw.add(watch);
            return ok;
        };
        if (!Bench::alternate(pass, ownSide, rawSide)) {
            std::fprintf(stderr, "%s: pass %d failed\n", qPrintable(label), pass);
            return false;
        }
    }
    Bench::printSide(label + QStringLiteral(" mass data change"), "articles", own);
    Bench::printSide(label + QStringLiteral(" raw baseline"), "articles", raw);
    Bench::printRatio(label, own, raw);
    Bench::printMemory(label, n, memory);
    return true;
}

} // namespace

// The exit code is 1 as soon as the run over the back ends reports a failure, so a script can tell
// a broken run from a slow one.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 100000);
    const bool ok = benchOnEachBackend(QStringLiteral("bench_masschange"),
                                       [n](const QString &label, const OV_ConnectionText &text) {
                                           return runBackend(label, text, n);
                                       });
    return ok ? 0 : 1;
}
