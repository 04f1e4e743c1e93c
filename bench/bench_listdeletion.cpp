// The maintenance menu's list deletion over N article ids against plain
// chunked DELETEs of the same rows, on SQLite and (when IV_MARIADB_HOST is
// set) on MariaDB.
//
//   bench_listdeletion [N]   N article ids (argument, else BENCH_N, else 100,000)
//
// Each id is an article with two dimension rows ("AAB" and "AAC") and two prices (a
// purchase price valid from 1999 and a sales price). A pass deletes the
// "AAB" dimensions and the purchase prices valid before 2000: the product
// through its deletion of each kind, the baseline with one prepared DELETE
// of 1,000 ids reused for every full chunk, one transaction per kind. Rows
// are written again before every pass (not timed); after each pass exactly
// the N "AAC" dimensions and N sales prices must remain. Three passes per
// side (BENCH_PASSES for more), alternating which goes first; printed: the
// median time and rate per side and the ratio (baseline time / product's).

#include "BenchStats.h"
#include "BenchSupport.h"

#include "ArticleGenerator.h"
#include "articletools/OV_AdminListDeletion.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_ArticleStatements.h"
#include "db/tables/Orvelo_Price_Db_Object.h"
#include "startup/Initialize.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QUuid>

#include <cstdio>

namespace {

const int kRawChunk = 1000;
const QDate kBefore(2000, 1, 1);

QVariantList idValues(const OV_SqlDialect &d, const QList<QUuid> &ids)
{
    QVariantList values;
    values.reserve(ids.size());
    for (const QUuid &id : ids)
        values << d.uuidValue(id);
    return values;
}

int rowCount(Orvelo_DB_Connection &connection, const QString &table)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlQuery q(connection.database());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + d.quote(table)) && q.next() ? q.value(0).toInt() : -1;
}

// Empties both tables and writes the rows of every id.
bool seed(Orvelo_DB_Connection &connection, const QList<QUuid> &ids)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    // The date in the form the table objects store it.
    const QVariant old = OV_ArticleStatements(*Orvelo_Price_Db_Object::instance()).value(QDate(1999, 12, 31), QMetaType::QDate);
    QList<QVariantList> dimensions;
    QList<QVariantList> prices;
    for (const QUuid &id : ids) {
        const QVariant article = d.uuidValue(id);
        dimensions << QVariantList{article, QStringLiteral("AAB"), 1.0} << QVariantList{article, QStringLiteral("AAC"), 2.0};
        prices << QVariantList{article, 1, 2, old, 1.5} << QVariantList{article, 2, 1, old, 2.5};
    }
    QSqlDatabase &db = connection.database();
    QSqlQuery q(db);
    OV_TransactionScope scope(connection);
    const bool ok = q.exec(QStringLiteral("DELETE FROM ") + d.quote(QStringLiteral("Dimensions")))
                    && q.exec(QStringLiteral("DELETE FROM ") + d.quote(QStringLiteral("Prices")))
                    && benchInsertRows(db, d, QStringLiteral("Dimensions"),
                                       {QStringLiteral("ArticleId"), QStringLiteral("MASSANGABE"), QStringLiteral("MASSWERT")},
                                       dimensions)
                    && benchInsertRows(db, d, QStringLiteral("Prices"),
                                       {QStringLiteral("ArticleId"), QStringLiteral("Sequence"), QStringLiteral("PriceType"),
                                        QStringLiteral("GUELTIGKEITSBEGINN"), QStringLiteral("PREIS")},
                                       prices);
    if (!ok)
        scope.fail();
    if (!scope.end() || !ok) {
        std::fprintf(stderr, "seed: %s %s\n", qPrintable(q.lastError().text()), qPrintable(scope.lastError()));
        return false;
    }
    return true;
}

// After a pass: the other half of the rows, and only it.
bool remaining(const QString &label, const char *side, Orvelo_DB_Connection &connection, int n)
{
    const int dimensions = rowCount(connection, QStringLiteral("Dimensions"));
    const int prices = rowCount(connection, QStringLiteral("Prices"));
    if (dimensions == n && prices == n)
        return true;
    std::fprintf(stderr, "%s %s: %d dimensions and %d prices left, expected %d each\n", qPrintable(label), side,
                 dimensions, prices, n);
    return false;
}

bool runProduct(const QList<QUuid> &ids, Bench::Side &side)
{
    Bench::Stopwatch watch;
    for (const auto &[kind, date] : {std::pair{OV_AdminListDeletion::Kind::AabDimensions, QDate()},
                                     std::pair{OV_AdminListDeletion::Kind::EkPrices, kBefore}}) {
        const QString error = OV_AdminListDeletion::run(kind, ids, date);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "list deletion: %s\n", qPrintable(error));
            return false;
        }
    }
    side.add(watch);
    return true;
}

// One kind: DELETE ... WHERE ArticleId IN (chunk) AND condition, in one
// transaction.
bool rawDelete(Orvelo_DB_Connection &connection, const QString &table, const QString &condition,
               const QVariantList &after, const QList<QUuid> &ids)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    const auto sqlFor = [&](qsizetype k) {
        QStringList markers(k, QStringLiteral("?"));
        return QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3) AND %4")
            .arg(d.quote(table), d.quote(QStringLiteral("ArticleId")), markers.join(QLatin1Char(',')), condition);
    };
    OV_TransactionScope scope(connection);
    QSqlQuery full(connection.database());
    bool ok = ids.size() < kRawChunk || full.prepare(sqlFor(kRawChunk));
    for (qsizetype from = 0; ok && from < ids.size(); from += kRawChunk) {
        const QList<QUuid> chunk = ids.mid(from, kRawChunk);
        QSqlQuery partial(connection.database());
        QSqlQuery &q = chunk.size() == kRawChunk ? full : partial;
        if (chunk.size() != kRawChunk && !q.prepare(sqlFor(chunk.size()))) {
            ok = false;
            break;
        }
        int pos = 0;
        for (const QVariant &v : idValues(d, chunk) + after)
            q.bindValue(pos++, v);
        ok = q.exec();
        if (!ok)
            std::fprintf(stderr, "raw delete: %s\n", qPrintable(q.lastError().text()));
    }
    if (!ok)
        scope.fail();
    return scope.end() && ok;
}

bool runRaw(Orvelo_DB_Connection &connection, const QList<QUuid> &ids, Bench::Side &side)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    const QVariant before = OV_ArticleStatements(*Orvelo_Price_Db_Object::instance()).value(kBefore, QMetaType::QDate);
    Bench::Stopwatch watch;
    const bool ok =
        rawDelete(connection, QStringLiteral("Dimensions"), d.quote(QStringLiteral("MASSANGABE")) + QStringLiteral(" = ?"),
                  {QStringLiteral("AAB")}, ids)
        && rawDelete(connection, QStringLiteral("Prices"),
                     d.quote(QStringLiteral("GUELTIGKEITSBEGINN")) + QStringLiteral(" < ? AND ")
                         + d.quote(QStringLiteral("PriceType")) + QStringLiteral(" = ?"),
                     {before, 2}, ids);
    if (ok)
        side.add(watch);
    return ok;
}

// The articles the rows belong to, once.
bool seedArticles(Orvelo_DB_Connection &connection, const QList<QUuid> &ids)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    const QDateTime now = QDateTime::currentDateTime();
    QList<QVariantList> articles;
    articles.reserve(ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i)
        articles << QVariantList{d.uuidValue(ids.at(i)), ArticleGenerator::gtin13(400000000000LL + i), 1, false, now, now};
    OV_TransactionScope scope(connection);
    const bool ok = benchInsertRows(connection.database(), d, QStringLiteral("Article"),
                                    {QStringLiteral("Id"), QStringLiteral("EAN"), QStringLiteral("ArticleState"),
                                     QStringLiteral("Deleted"), QStringLiteral("CreateDate"), QStringLiteral("LastChanged")},
                                    articles);
    if (!ok)
        scope.fail();
    return scope.end() && ok;
}

bool bench(const QString &label, const OV_ConnectionText &text, int n)
{
    ORV_Db_Controller controller;
    if (!benchOpenDatabase(controller, label, text))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    QList<QUuid> ids;
    ids.reserve(n);
    for (int i = 0; i < n; ++i)
        ids << QUuid::createUuid();
    if (!seedArticles(connection, ids))
        return false;
    Bench::Side product;
    Bench::Side raw;
    product.rowsPerPass = raw.rowsPerPass = n;
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        const auto own = [&] {
            return seed(connection, ids) && runProduct(ids, product) && remaining(label, "list deletion", connection, n);
        };
        const auto plain = [&] {
            return seed(connection, ids) && runRaw(connection, ids, raw) && remaining(label, "raw", connection, n);
        };
        if (!Bench::alternate(pass, own, plain))
            return false;
    }
    Bench::printSide(label + QStringLiteral(" list deletion"), "ids", product);
    Bench::printSide(label + QStringLiteral(" raw"), "ids", raw);
    Bench::printRatio(label, product, raw);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "data model: %s\n", qPrintable(model));
        return 1;
    }
    const int n = benchRowCount(app.arguments(), 100000);
    if (n <= 0) {
        std::fprintf(stderr, "usage: bench_listdeletion [N]\n");
        return 2;
    }
    return benchOnEachBackend(QStringLiteral("benchdel"),
                              [n](const QString &label, const OV_ConnectionText &text) { return bench(label, text, n); })
               ? 0
               : 1;
}
