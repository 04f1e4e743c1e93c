/*
 * Provides the table object for configuration documents, which belong to a group. The constructor
 * sets the table name, and defineTable later builds the foreign key name from it. Two filters
 * share one document key, so a caller can fetch the checksum alone or the whole row.
 */
#include "db/tables/OV_ConfigItem_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_IndexDef.h"

#include <QMetaType>
#include <QStringList>

OV_ConfigItem_Db_Object::OV_ConfigItem_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OV_ConfigItem>(parent)
{
    setTableName(QStringLiteral("ConfigItems"));
}

OV_ConfigItem_Db_Object *OV_ConfigItem_Db_Object::instance()
{
    static OV_ConfigItem_Db_Object *object = new OV_ConfigItem_Db_Object;
    return object;
}

void OV_ConfigItem_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), OV_ConfigItem::FieldId, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("GroupId"), OV_ConfigItem::FieldGroupId, QMetaType::QUuid);
    def.addField(QStringLiteral("Name"), OV_ConfigItem::FieldName, QMetaType::QString, 60);
    def.addField(QStringLiteral("Type"), OV_ConfigItem::FieldType, QMetaType::QString, 15);
    def.addField(QStringLiteral("Description"), OV_ConfigItem::FieldDescription, QMetaType::QString, 300);
    def.addField(QStringLiteral("Checksum"), OV_ConfigItem::FieldChecksum, QMetaType::QByteArray);
    // A whole data-definition document is stored here: the length makes it
    // a large blob where the plain one ends at 64 KB.
    def.addField(QStringLiteral("ConfigData"), OV_ConfigItem::FieldConfigData, QMetaType::QByteArray,
                 maxDocumentBytes);

    // The primary key spans Id and GroupId, but an update finds its row by Id alone. The plain
    // default filter works on Name instead.
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(QStringLiteral("Name"), -1);
    const QStringList documentKey{QStringLiteral("GroupId"), QStringLiteral("Name"), QStringLiteral("Type")};
    // Limits this filter to the checksum column, so comparing documents does not load ConfigData,
    // which may hold up to 16,777,215 bytes. The Checksum field has to be added before it is
    // looked up here.
    def.setSelectFields(WhereChecksum, {def.field(QStringLiteral("Checksum"))});
    for (const QString &column : documentKey) {
        // Conditions added under the same number belong to one filter, so after three passes both
        // filters test GroupId, Name and Type.
        def.addWhere(column, WhereChecksum);
        def.addWhere(column, WhereDocument);
    }

    OV_ForeignKeyDef group(QStringLiteral("GroupId"), QStringLiteral("ConfigGroups"), QStringLiteral("Id"),
                           OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Cascade);
    // With the name set in the constructor this gives "ConfigItems_ConfigGroup_fk_1".
    group.name = def.tableName() + QStringLiteral("_ConfigGroup_fk_1");
    def.addForeignKey(group);
    def.addIndex(OV_IndexDef(QStringLiteral("config_item_idx_p1"), documentKey, true));
}
