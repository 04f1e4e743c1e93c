#include "articlelist/OV_AssortmentGroupMap.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_UuidValue.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Object.h"

#include <QSqlQuery>

namespace {

using GroupMapItemTable = Orvelo_DB_Object<OrveloItem>;

GroupMapItemTable *groupMapTable(const QString &name)
{
    return dynamic_cast<GroupMapItemTable *>(OV_DataObjectManager::instance()->getDbObject(name));
}

bool groupMapFailure(const GroupMapItemTable *table, const QString &fallback, QString *error)
{
    if (error)
        *error = table && !table->lastError().isEmpty() ? table->lastError() : fallback;
    return false;
}

// The first group map of the group system, made when it has none.
bool groupMapOfSystem(GroupMapItemTable *maps, const QUuid &groupSystemId, QUuid *groupMapId, QString *error)
{
    const OV_TableDef def = maps->tableDef();
    const int idField = def.fieldId(QStringLiteral("Id"));
    const int systemField = def.fieldId(QStringLiteral("GroupSystemId"));
    QList<OrveloItem> found;
    if (!maps->select(found, QVariantList{QVariant(groupSystemId)}, def.whereNumber(QStringLiteral("byGroupSystemId"))))
        return groupMapFailure(maps, QStringLiteral("GroupMap: select failed"), error);
    if (!found.isEmpty()) {
        *groupMapId = OV_UuidValue::read(found.first().value(idField));
        return true;
    }
    OrveloItem map;
    *groupMapId = QUuid::createUuid();
    map.setValue(idField, *groupMapId);
    map.setValue(systemField, groupSystemId);
    map.setValue(def.fieldId(QStringLiteral("Name")), groupMapId->toString(QUuid::WithoutBraces));
    if (!maps->insertItem(map))
        return groupMapFailure(maps, QStringLiteral("GroupMap: insert failed"), error);
    return true;
}

} // namespace

OV_AssortmentGroupMap::Outcome OV_AssortmentGroupMap::readGroupSystem(const QUuid &assortmentId,
                                                                       QUuid *groupSystemId, QString *error)
{
    GroupMapItemTable *links = groupMapTable(QStringLiteral("AssortmentXGroupMap"));
    if (!links)
        return Outcome::NoTable;
    const OV_TableDef def = links->tableDef();
    QList<OrveloItem> rows;
    if (!links->select(rows, QVariantList{QVariant(assortmentId)}, def.whereNumber(QStringLiteral("joinGroupMap")))) {
        groupMapFailure(links, QStringLiteral("AssortmentXGroupMap: select failed"), error);
        return Outcome::Failed;
    }
    if (rows.isEmpty())
        return Outcome::NoLink;
    *groupSystemId = OV_UuidValue::read(rows.first().value(def.fieldId(QStringLiteral("GroupMap.GroupSystemId"))));
    return Outcome::Linked;
}

bool OV_AssortmentGroupMap::linkGroupSystem(const QUuid &assortmentId, const QUuid &groupSystemId, QString *error)
{
    GroupMapItemTable *maps = groupMapTable(QStringLiteral("GroupMap"));
    GroupMapItemTable *links = groupMapTable(QStringLiteral("AssortmentXGroupMap"));
    if (!maps || !links)
        return groupMapFailure(nullptr, QStringLiteral("GroupMap and AssortmentXGroupMap must be declared"), error);
    OV_TransactionScope scope(links->connection());
    QUuid groupMapId;
    if (!groupMapOfSystem(maps, groupSystemId, &groupMapId, error)) {
        scope.fail();
        return false;
    }
    const OV_TableDef def = links->tableDef();
    OrveloItem link;
    link.setValue(def.fieldId(QStringLiteral("AssortmentId")), assortmentId);
    link.setValue(def.fieldId(QStringLiteral("GroupMapId")), groupMapId);
    QSqlQuery query(links->connection().database());
    if (!links->insertOrUpdate(query, {link}, -1, {})) {
        scope.fail();
        return groupMapFailure(links, QStringLiteral("AssortmentXGroupMap: write failed"), error);
    }
    if (!scope.end())
        return groupMapFailure(nullptr, scope.lastError(), error);
    return true;
}
