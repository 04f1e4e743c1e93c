/*
 * Fills a test database with a pool, a shop, their articles and a group system, then adds a group
 * map with entries and reads it back. seed() empties the tables and puts new ids into Data;
 * addGroupMap() and addEntries() build on those ids, so the order is createTables(), seed(),
 * addGroupMap(), addEntries(). The writing functions return an empty string on success and
 * otherwise the first insert error, after which they insert nothing more. Entries go in and come
 * out as text of the form "Group/EAN", with an optional third part for the deleted state.
 */
#include "GroupMapSeed.h"

#include "ImportTables.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <QSqlError>
#include <QSqlQuery>

namespace GroupMapSeed {

namespace {

// In order of deletion: entries and assortment links before the maps, maps before the group
// system's entries, and these before the group systems, so that no row is removed while another
// one listed here still refers to it.
const QStringList kGroupTables{QStringLiteral("GroupMapEntry"), QStringLiteral("GroupMapEntryhistory"),
                               QStringLiteral("AssortmentXGroupMap"), QStringLiteral("GroupMap"),
                               QStringLiteral("GroupMaphistory"), QStringLiteral("GroupSystemEntry"),
                               QStringLiteral("GroupSystemEntryhistory"), QStringLiteral("GroupSystem"),
                               QStringLiteral("GroupSystemhistory")};

// The code serves as GLN and as the start of the name: "SHOP" gives "SHOP assortment".
QString addAssortment(ImportWorkerDb &db, const QUuid &clientId, const QUuid &id, const QString &code)
{
    Orvelo_Assortment assortment;
    assortment.setId(id);
    assortment.setGln(code);
    assortment.setClientId(clientId);
    assortment.setName(code + QStringLiteral(" assortment"));
    Orvelo_Assortment_Db_Object table;
    table.setConnection(db.connection);
    return table.insertAssortment(assortment) ? QString() : table.lastError();
}

// Quotes a name the way the connected database expects. Names such as "Group" are SQL keywords and
// would break a statement unquoted.
QString q(ImportWorkerDb &db, const QString &name)
{
    return db.fixture.dialect().quote(name);
}

// Values are bound by position, so columns and values need the same length and order. The
// placeholders are counted from the columns: three columns give "?,?,?".
QString insert(ImportWorkerDb &db, const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList quoted;
    for (const QString &c : columns)
        quoted << q(db, c);
    return db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(q(db, table), quoted.join(QLatin1Char(',')),
                            QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                   values);
}

QString addArticle(ImportWorkerDb &db, const QUuid &id, const QString &ean, const QUuid &assortmentId, int deleted,
                   const QString &outer)
{
    return insert(db, QStringLiteral("Article"),
                  {QStringLiteral("Id"), QStringLiteral("EAN"), QStringLiteral("AssortmentId"), QStringLiteral("Deleted"),
                   QStringLiteral("UMVERPACKUNGEAN")},
                  {db.uuid(id), ean, db.uuid(assortmentId), deleted, outer});
}

// With withState each row becomes "Group/EAN/1" when deleted and "Group/EAN/0" otherwise; without
// it deleted rows are dropped and the state is left off. Duplicate rows stay duplicates. A failed
// query gives its error as the only row, so a comparison with expected pairs shows the cause.
QStringList pairs(ImportWorkerDb &db, const QUuid &groupMapId, bool withState)
{
    QSqlQuery query(db.connection.database());
    query.prepare(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                      .arg(q(db, QStringLiteral("Group")), q(db, QStringLiteral("EAN")), q(db, QStringLiteral("Deleted")),
                           q(db, QStringLiteral("GroupMapEntry")), q(db, QStringLiteral("GroupMapId"))));
    query.addBindValue(db.uuid(groupMapId));
    QStringList result;
    if (!query.exec())
        return {QStringLiteral("query failed: ") + query.lastError().text()};
    while (query.next()) {
        // Only the value 1 counts as deleted; a NULL converts to 0 and so counts as active.
        const bool deleted = query.value(2).toInt() == 1;
        if (withState)
            result << query.value(0).toString() + QLatin1Char('/') + query.value(1).toString() + QLatin1Char('/')
                          + (deleted ? QLatin1Char('1') : QLatin1Char('0'));
        else if (!deleted)
            result << query.value(0).toString() + QLatin1Char('/') + query.value(1).toString();
    }
    // The query has no ORDER BY, so sorting makes the result comparable with a fixed list. The
    // order is by text: "L1/..." comes before "N/...".
    result.sort();
    return result;
}

} // namespace

QString createTables(ImportWorkerDb &db)
{
    return ImportTables::create(db);
}

// Can be called again for each test; ids taken from Data before the call no longer match any
// seeded row.
QString seed(ImportWorkerDb &db, Data &data)
{
    for (const QString &table : kGroupTables)
        db.exec(QStringLiteral("DELETE FROM ") + q(db, table));
    db.clear();
    // Drops the ids of an earlier seed, among them a groupMapId whose map has just been deleted.
    data = Data();
    data.clientId = QUuid::createUuid();
    data.poolId = QUuid::createUuid();
    data.shopId = QUuid::createUuid();
    data.groupSystemId = QUuid::createUuid();
    QString problem = db.addClient(data.clientId);
    if (problem.isEmpty())
        problem = addAssortment(db, data.clientId, data.poolId, Orvelo_Assortment_Db_Object::poolAssortmentCode());
    if (problem.isEmpty())
        problem = addAssortment(db, data.clientId, data.shopId, QStringLiteral("SHOP"));
    struct Row { QString ean; int deleted; QString outer; bool inShop; };
    // Five pool articles: two that are also in the shop, one deleted, one with an outer EAN and
    // one plain. Together with the two shop copies this makes seven rows in Article.
    const QList<Row> rows{{E1, 0, QString(), true}, {E2, 0, QString(), true}, {E3, 1, QString(), false},
                          {E4, 0, QStringLiteral("4000000000055"), false}, {E5, 0, QString(), false}};
    for (const Row &row : rows) {
        if (problem.isEmpty())
            problem = addArticle(db, QUuid::createUuid(), row.ean, data.poolId, row.deleted, row.outer);
        if (problem.isEmpty() && row.inShop) {
            // The shop's article shares the EAN with the pool's but has its own id. Only the
            // shop's id is kept, because addEntries() needs it for ArticleId.
            const QUuid id = QUuid::createUuid();
            data.shopArticles.insert(row.ean, id);
            problem = addArticle(db, id, row.ean, data.shopId, 0, QString());
        }
    }
    if (problem.isEmpty())
        problem = insert(db, QStringLiteral("GroupSystem"), {QStringLiteral("Id"), QStringLiteral("Name")},
                         {db.uuid(data.groupSystemId), QStringLiteral("Shelves")});
    // Group id and type of each entry; the name is derived from the id, as in "L1 name". No parent
    // is stored, so the levels show only in the type.
    const QList<QPair<QString, QString>> entries{{QStringLiteral("R"), QStringLiteral("root")},
                                                 {QStringLiteral("N"), QStringLiteral("node")},
                                                 {QStringLiteral("L1"), QStringLiteral("leaf")},
                                                 {QStringLiteral("L2"), QStringLiteral("leaf")}};
    for (const auto &entry : entries) {
        const QUuid id = QUuid::createUuid();
        // Kept by group id, so that addEntries() can find the entry for the first part of a pair.
        data.entries.insert(entry.first, id);
        if (problem.isEmpty())
            problem = insert(db, QStringLiteral("GroupSystemEntry"),
                             {QStringLiteral("Id"), QStringLiteral("GroupSystemId"), QStringLiteral("GroupId"),
                              QStringLiteral("GroupName"), QStringLiteral("GroupType")},
                             QVariantList{db.uuid(id), db.uuid(data.groupSystemId), entry.first,
                                          QString(entry.first + QStringLiteral(" name")), entry.second});
    }
    return problem;
}

// Needs the group system and shop of seed(). It replaces data.groupMapId, so after a second call
// addEntries() fills the newer map.
QString addGroupMap(ImportWorkerDb &db, Data &data)
{
    data.groupMapId = QUuid::createUuid();
    // The map is named by the shop's id without braces. It is inserted before the link row that
    // refers to it.
    QString problem = insert(db, QStringLiteral("GroupMap"),
                             {QStringLiteral("Id"), QStringLiteral("GroupSystemId"), QStringLiteral("Name")},
                             {db.uuid(data.groupMapId), db.uuid(data.groupSystemId),
                              data.shopId.toString(QUuid::WithoutBraces)});
    if (problem.isEmpty())
        problem = insert(db, QStringLiteral("AssortmentXGroupMap"),
                         {QStringLiteral("AssortmentId"), QStringLiteral("GroupMapId")},
                         {db.uuid(data.shopId), db.uuid(data.groupMapId)});
    return problem;
}

// A pair needs at least group and EAN, as both are read without a check. The mere presence of a
// third part marks the entry as deleted, whatever it says: "L1/123" is active, "L1/123/1" is
// deleted.
QString addEntries(ImportWorkerDb &db, const Data &data, const QStringList &pairs)
{
    for (const QString &pair : pairs) {
        const QStringList parts = pair.split(QLatin1Char('/'));
        // A group or EAN that seed() did not record is looked up as a null id; no error is raised
        // here for it.
        const QString problem =
            insert(db, QStringLiteral("GroupMapEntry"),
                   {QStringLiteral("Id"), QStringLiteral("GroupMapId"), QStringLiteral("Group"), QStringLiteral("EAN"),
                    QStringLiteral("ArticleId"), QStringLiteral("GroupSystemEntryId"), QStringLiteral("Deleted")},
                   {db.uuid(QUuid::createUuid()), db.uuid(data.groupMapId), parts.at(0), parts.at(1),
                    db.uuid(data.shopArticles.value(parts.at(1))), db.uuid(data.entries.value(parts.at(0))),
                    parts.size() > 2 ? 1 : 0});
        // Pairs before the failing one stay in the table.
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

// For checks on what the map holds now: deleted entries do not appear, so a deleted pair looks the
// same as one that never existed.
QStringList activePairs(ImportWorkerDb &db, const QUuid &groupMapId)
{
    return pairs(db, groupMapId, false);
}

// Tells a pair marked as deleted from one that has no row at all.
QStringList allPairs(ImportWorkerDb &db, const QUuid &groupMapId)
{
    return pairs(db, groupMapId, true);
}

// Reads the link table alone, so the result shows what the assortment points to, not whether that
// map has a row in GroupMap.
QUuid linkedMap(ImportWorkerDb &db, const QUuid &assortmentId)
{
    return OV_SqlDialect::variantToUuid(
        db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(q(db, QStringLiteral("GroupMapId")), q(db, QStringLiteral("AssortmentXGroupMap")),
                           q(db, QStringLiteral("AssortmentId"))),
                  {db.uuid(assortmentId)}));
}

} // namespace GroupMapSeed
