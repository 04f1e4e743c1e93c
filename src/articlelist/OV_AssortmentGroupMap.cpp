/*
 * Reads and writes the group system an assortment belongs to, through generic table objects
 * fetched by name. Reading is one select on the link table whose row also carries the joined group
 * map's column. Writing first finds or makes a group map for the group system, then writes the
 * link row to it, all inside one transaction scope. Field and where numbers are looked up by name
 * in each table's definition.
 */
#include "articlelist/OV_AssortmentGroupMap.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_UuidValue.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Object.h"

#include <QSqlQuery>

namespace {

using GroupMapItemTable = Orvelo_DB_Object<OrveloItem>;

// Null when no object comes back for the name or it is of another type, so callers test the
// pointer before use.
GroupMapItemTable *groupMapTable(const QString &name)
{
    return dynamic_cast<GroupMapItemTable *>(OV_DataObjectManager::instance()->getDbObject(name));
}

// The first group map of the group system, made when it has none.
OV_Result<QUuid> groupMapOfSystem(GroupMapItemTable *maps, const QUuid &groupSystemId)
{
    const OV_TableDef def = maps->tableDef();
    const int idField = def.fieldId(QStringLiteral("Id"));
    const int systemField = def.fieldId(QStringLiteral("GroupSystemId"));
    QList<OrveloItem> found;
    // A failed select must not pass for an empty result, or a further map would be inserted for a
    // system that may already have one.
    if (!maps->select(found, QVariantList{QVariant(groupSystemId)}, def.whereNumber(QStringLiteral("byGroupSystemId"))))
        return OV_TableFailure(*maps, QStringLiteral("GroupMap: select failed"));
    if (!found.isEmpty())
        return OV_UuidValue::read(found.first().value(idField));
    OrveloItem map;
    // The id is made here instead of being read back after the insert, so it can serve as key,
    // name and return value.
    const QUuid groupMapId = QUuid::createUuid();
    map.setValue(idField, groupMapId);
    map.setValue(systemField, groupSystemId);
    map.setValue(def.fieldId(QStringLiteral("Name")), groupMapId.toString(QUuid::WithoutBraces));
    if (!maps->insertItem(map))
        return OV_TableFailure(*maps, QStringLiteral("GroupMap: insert failed"));
    return groupMapId;
}

} // namespace

OV_Result<OV_AssortmentGroupMap::Link> OV_AssortmentGroupMap::readGroupSystem(const QUuid &assortmentId)
{
    GroupMapItemTable *links = groupMapTable(QStringLiteral("AssortmentXGroupMap"));
    // An undeclared table is an ordinary outcome when reading; linkGroupSystem treats it as an
    // error because it cannot write without both tables.
    if (!links)
        return Link{Outcome::NoTable, QUuid()};
    const OV_TableDef def = links->tableDef();
    QList<OrveloItem> rows;
    if (!links->select(rows, QVariantList{QVariant(assortmentId)}, def.whereNumber(QStringLiteral("joinGroupMap"))))
        return OV_TableFailure(*links, QStringLiteral("AssortmentXGroupMap: select failed"));
    if (rows.isEmpty())
        return Link{Outcome::NoLink, QUuid()};
    return Link{Outcome::Linked,
                OV_UuidValue::read(rows.first().value(def.fieldId(QStringLiteral("GroupMap.GroupSystemId"))))};
}

OV_Result<> OV_AssortmentGroupMap::linkGroupSystem(const QUuid &assortmentId, const QUuid &groupSystemId)
{
    GroupMapItemTable *maps = groupMapTable(QStringLiteral("GroupMap"));
    GroupMapItemTable *links = groupMapTable(QStringLiteral("AssortmentXGroupMap"));
    if (!maps || !links)
        return OV_ResultError(QStringLiteral("GroupMap and AssortmentXGroupMap must be declared"));
    // Opened before the map lookup, because that lookup may already insert a row that has to go if
    // the link fails.
    OV_TransactionScope scope(links->connection());
    const OV_Result<QUuid> groupMap = groupMapOfSystem(maps, groupSystemId);
    if (!groupMap) {
        scope.fail();
        return groupMap.error();
    }
    const QUuid groupMapId = *groupMap;
    const OV_TableDef def = links->tableDef();
    OrveloItem link;
    link.setValue(def.fieldId(QStringLiteral("AssortmentId")), assortmentId);
    link.setValue(def.fieldId(QStringLiteral("GroupMapId")), groupMapId);
    QSqlQuery query(links->connection().database());
    if (!links->insertOrUpdate(query, {link}, -1, {})) {
        scope.fail();
        return OV_TableFailure(*links, QStringLiteral("AssortmentXGroupMap: write failed"));
    }
    // Ending the scope can fail too, so success is reported only after it.
    if (!scope.end())
        return OV_ResultError(scope.lastError());
    return {};
}
