/*
 * Declares the table "AssortmentSync", with start, end and a Done mark for each run. An assortment
 * can have many runs, so a run has its own Id as key and AssortmentId is an ordinary column.
 */
#include "db/tables/OV_AssortmentSync_Db_Object.h"

#include "core/datadef/OV_OrderEntry.h"
#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_AssortmentSync_Db_Object::OV_AssortmentSync_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OV_AssortmentSync>(parent)
{
    setTableName(QStringLiteral("AssortmentSync"));
}

OV_AssortmentSync_Db_Object *OV_AssortmentSync_Db_Object::instance()
{
    static OV_AssortmentSync_Db_Object *object = new OV_AssortmentSync_Db_Object;
    return object;
}

void OV_AssortmentSync_Db_Object::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), 1, QMetaType::QUuid);
    def.addField(QStringLiteral("AssortmentId"), 2, QMetaType::QUuid);
    def.addField(QStringLiteral("StartDateTime"), 3, QMetaType::QDateTime);
    def.addField(QStringLiteral("EndDateTime"), 4, QMetaType::QDateTime);
    // A run counts as not done unless a value is given.
    def.addField(QStringLiteral("Done"), 5, QMetaType::Bool, -1, QVariant(false));
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(QStringLiteral("AssortmentId"), -1);
    def.orderBy().append(OV_OrderEntry(QStringLiteral("Id")));
    addCascadeKey(def, QStringLiteral("AssortmentId"), QStringLiteral("Assortments"),
                  QStringLiteral("AssortmentId_fk_1"));
    // The caller supplies the value of Done, so this one definition finds either the open or the
    // finished runs of an assortment.
    addEqualWhere(def, 0, {QStringLiteral("AssortmentId"), QStringLiteral("Done")});
    addEqualWhere(def, 1, {QStringLiteral("AssortmentId")});
    // The index 1 is the id of the where definition just above; renumbering one without the other
    // would detach this sort by EndDateTime from its filter.
    def.orderByPerWhere()[1].append(OV_OrderEntry(QStringLiteral("EndDateTime"), false));
}
