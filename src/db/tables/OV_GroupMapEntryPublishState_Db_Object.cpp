/*
 * Declares the table "GroupMapEntryPublishState", which holds one row for each combination of
 * group-map entry, channel and assortment. Besides the key, a row keeps the last publish action
 * and the response to it, each with its date. The read filters have bare numbers instead of an
 * enum, so callers depend on the numbers given in defineTable().
 */
#include "db/tables/OV_GroupMapEntryPublishState_Db_Object.h"

#include "core/datadef/OV_IndexDef.h"
#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_GroupMapEntryPublishState_Db_Object::OV_GroupMapEntryPublishState_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("GroupMapEntryPublishState"));
}

OV_GroupMapEntryPublishState_Db_Object *OV_GroupMapEntryPublishState_Db_Object::instance()
{
    static OV_GroupMapEntryPublishState_Db_Object *object = new OV_GroupMapEntryPublishState_Db_Object;
    return object;
}

void OV_GroupMapEntryPublishState_Db_Object::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("GroupMapEntryId"), 10306, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("ChannelId"), 10307, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("AssortmentId"), 10308, QMetaType::QUuid);
    def.addField(QStringLiteral("GroupMapId"), 10309, QMetaType::QUuid);
    def.addField(QStringLiteral("PublishAction"), 10310, QMetaType::Int);
    def.addField(QStringLiteral("PublishDate"), 10311, QMetaType::QDateTime);
    def.addField(QStringLiteral("Response"), 10312, QMetaType::Int);
    def.addField(QStringLiteral("ResponseDate"), 10313, QMetaType::QDateTime);
    def.addField(QStringLiteral("ResponseMessage"), 10314, QMetaType::QString, 200);
    def.addUpdateWhere(QStringLiteral("GroupMapEntryId"), -1);
    def.addUpdateWhere(QStringLiteral("ChannelId"), -1);
    // Filters 0 to 2 take one value: group map, entry or channel. Filters 3 to 5 take the channel
    // first and then group map, entry or assortment. The numbers are what callers pass, so the
    // order of these lines may change but the numbers may not. No default read filter is declared
    // here, so a read has to name one.
    addEqualWhere(def, 0, {QStringLiteral("GroupMapId")});
    addEqualWhere(def, 1, {QStringLiteral("GroupMapEntryId")});
    addEqualWhere(def, 2, {QStringLiteral("ChannelId")});
    addEqualWhere(def, 5, {QStringLiteral("ChannelId"), QStringLiteral("AssortmentId")});
    addEqualWhere(def, 3, {QStringLiteral("ChannelId"), QStringLiteral("GroupMapId")});
    addEqualWhere(def, 4, {QStringLiteral("ChannelId"), QStringLiteral("GroupMapEntryId")});
    def.addIndex(OV_IndexDef(QStringLiteral("GroupMapId_idx"), {QStringLiteral("GroupMapId")}, false));
    // Rows go away with their group-map entry.
    addCascadeKey(def, QStringLiteral("GroupMapEntryId"), QStringLiteral("GroupMapEntry"),
                  QStringLiteral("_ArticleId_fk_a1"));
}
