/*
 * Stores a small set of related articles, reads the tables back as comparable text and makes the
 * server refuse chosen writes. seed() gives back the ids by name, and snapshot() and storedNames()
 * show what an operation left behind. The refusals are triggers that share one name, so
 * dropRefusal() has to run before another one is added. Their SQL comes in two forms, one for
 * SQLite and one for the other backend, with the same message in both.
 */
#include "OpsSupport.h"

#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

using namespace ArticleFixture;

namespace OpsSupport {

namespace {

const QString kRefusal = QStringLiteral("iv_refuse_article");

// Each row becomes its values joined by "|", and the rows are sorted because a SELECT without
// ORDER BY promises no order. A failed query gives one error line, so it can't pass for an empty
// table.
QStringList rowsOf(ArticleFixture::Backend &backend, const QString &sql)
{
    QStringList rows;
    QSqlQuery query(backend.db());
    if (!query.exec(sql))
        return {QStringLiteral("error: ") + sql};
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i) {
            const QVariant value = query.value(i);
            // NULL is spelled out to differ from an empty string, and bytes are written as hex: 0A
            // FF becomes "0aff".
            values.append(value.isNull() ? QStringLiteral("NULL")
                                         : value.metaType().id() == QMetaType::QByteArray
                                               ? QString::fromLatin1(value.toByteArray().toHex())
                                               : value.toString());
        }
        rows.append(values.join(QLatin1Char('|')));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// Keeps order and length; an unknown name gives a null id.
QList<QUuid> Articles::of(const QStringList &names) const
{
    QList<QUuid> result;
    for (const QString &name : names)
        result.append(ids.value(name));
    return result;
}

// An id that wasn't seeded becomes "?", so it shows up in a comparison and isn't dropped.
QStringList Articles::namesOf(const QList<QUuid> &list) const
{
    QStringList names;
    for (const QUuid &id : list)
        names.append(ids.key(id, QStringLiteral("?")));
    std::sort(names.begin(), names.end());
    return names;
}

Articles seed(ArticleFixture::Backend &backend, const QStringList &published, QString &problem)
{
    Articles a;
    const QUuid client = QUuid::createUuid();
    a.pool = backend.addAssortment(client);
    a.assortment = backend.addAssortment(client);
    // A base must stand before the articles based on it, since the loop looks its id up in what it
    // has stored so far.
    const QList<std::pair<QString, QString>> layout{
        {"P", ""}, {"Q", ""}, {"U", ""}, {"P1", "P"}, {"P2", "P"}, {"Q1", "Q"}};
    QList<Orvelo_Artikel> items;
    for (const auto &entry : layout) {
        const bool based = !entry.second.isEmpty();
        // Numbered by position: P gets 4000000000 and P1, the fourth, 4000000003. addRefusal() can
        // pick out one article by this.
        const QString ean = QStringLiteral("400000000%1").arg(items.size());
        Orvelo_Artikel item = article(based ? a.assortment : a.pool, ean,
                                      {{"Published", published.contains(entry.first)}});
        if (based)
            item.setValue(int(Orvelo_Artikel_Db_Object::FieldBaseArticleId), a.ids.value(entry.second));
        a.ids.insert(entry.first, idOf(item));
        items.append(item);
    }
    problem = backend.store(items);
    // After the first error no further entry is written, so problem keeps that error.
    for (const QUuid &id : std::as_const(a.ids)) {
        if (problem.isEmpty())
            problem = backend.addGroupMapEntry(id, 0, QVariant());
    }
    return a;
}

// Of the history table just the row count goes in, which is enough to notice an added entry.
QStringList snapshot(ArticleFixture::Backend &backend)
{
    const auto &d = backend.dialect();
    return rowsOf(backend, QStringLiteral("SELECT Id, Deleted, ArticleState, LastChanged, Published FROM ")
                               + d.quote(QStringLiteral("Article")))
           + rowsOf(backend, QStringLiteral("SELECT Id, ArticleId, Deleted, DeleteDate FROM ")
                                 + d.quote(QStringLiteral("GroupMapEntry")))
           + rowsOf(backend, QStringLiteral("SELECT COUNT(*) FROM ") + d.quote(QStringLiteral("Articlehistory")));
}

// Asks for all seeded ids; deleted ones don't come back and so are missing from the names.
QStringList storedNames(ArticleFixture::Backend &backend, const Articles &articles)
{
    QList<Orvelo_Artikel> rows;
    backend.articles->selectByIds(articles.ids.values(), rows, false);
    QList<QUuid> ids;
    for (const Orvelo_Artikel &row : std::as_const(rows))
        ids.append(idOf(row));
    return articles.namesOf(ids);
}

QString addConditionRefusal(ArticleFixture::Backend &backend, const QString &table, const QString &event,
                            const QString &condition)
{
    if (backend.fixture.backend() == BackendFixture::Sqlite)
        return backend.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 "
                                           "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                                .arg(kRefusal, event, table, condition));
    return backend.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW BEGIN "
                                       "IF %4 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                       "'refused by test'; END IF; END")
                            .arg(kRefusal, event, table, condition));
}

QString addRefusal(ArticleFixture::Backend &backend, const QString &event, const QString &ean)
{
    // A DELETE trigger has no NEW row and an INSERT trigger no OLD one; for an update the EAN
    // after the write counts.
    const QString row = event == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW");
    return addConditionRefusal(backend, QStringLiteral("Article"), event,
                               QStringLiteral("%1.EAN = '%2'").arg(row, ean));
}

QString addTableRefusal(ArticleFixture::Backend &backend, const QString &table, const QString &event)
{
    if (backend.fixture.backend() == BackendFixture::Sqlite)
        return backend.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 "
                                           "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                                .arg(kRefusal, event, table));
    return backend.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW "
                                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'")
                            .arg(kRefusal, event, table));
}

QString dropRefusal(ArticleFixture::Backend &backend)
{
    return backend.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + kRefusal);
}

QString hideTable(ArticleFixture::Backend &backend, const QString &table)
{
    // arg() fills both places of %1, so showTable() finds the table again by the same name.
    return backend.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_hidden").arg(table));
}

QString showTable(ArticleFixture::Backend &backend, const QString &table)
{
    return backend.exec(QStringLiteral("ALTER TABLE %1_hidden RENAME TO %1").arg(table));
}

} // namespace OpsSupport
