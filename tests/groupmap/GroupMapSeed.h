#pragma once
// A client with its pool and a shop assortment, five articles, a group
// system with a root, a node and two leaves, and optionally a group map of
// the shop with stored entries; the active pairs read back.
//
// Articles: E1, E2 live in pool and shop; E3 deleted in the pool; E4 an
// outer packaging in the pool; E5 live in the pool only.

#include "ImportWorkerFixture.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace GroupMapSeed {

inline const QString E1 = QStringLiteral("4000000000017");
inline const QString E2 = QStringLiteral("4000000000024");
inline const QString E3 = QStringLiteral("4000000000031");
inline const QString E4 = QStringLiteral("4000000000048");
inline const QString E5 = QStringLiteral("4000000000062");

struct Data
{
    QUuid clientId, poolId, shopId, groupSystemId, groupMapId;
    // EAN -> Id of the shop's article.
    QHash<QString, QUuid> shopArticles;
    // GroupId -> Id of the group-system entry.
    QHash<QString, QUuid> entries;
};

// Creates the tables once; error or empty.
QString createTables(ImportWorkerDb &db);
// Empties the tables and seeds everything but a group map; error or empty.
QString seed(ImportWorkerDb &db, Data &data);
// A group map of the shop ("Name" the shop id) with the group system and
// the link row; error or empty.
QString addGroupMap(ImportWorkerDb &db, Data &data);
// Stored entries "group/EAN" or "group/EAN/deleted" (Deleted = 1) of the
// shop's map; error or empty.
QString addEntries(ImportWorkerDb &db, const Data &data, const QStringList &pairs);
// "group/EAN" of the active entries of the map, sorted.
QStringList activePairs(ImportWorkerDb &db, const QUuid &groupMapId);
// "group/EAN/x" of every entry of the map, x "1" when deleted, sorted.
QStringList allPairs(ImportWorkerDb &db, const QUuid &groupMapId);
// The map the shop is linked to (null when none).
QUuid linkedMap(ImportWorkerDb &db, const QUuid &assortmentId);

} // namespace GroupMapSeed
