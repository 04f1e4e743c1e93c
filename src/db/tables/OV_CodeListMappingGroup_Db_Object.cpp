#include "db/tables/OV_CodeListMappingGroup_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

using namespace OV_TableDeclaration;

OV_CodeListMappingGroup_Db_Object::OV_CodeListMappingGroup_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("CodeListMappingGroups"));
}

OV_CodeListMappingGroup_Db_Object *OV_CodeListMappingGroup_Db_Object::instance()
{
    static OV_CodeListMappingGroup_Db_Object *object = new OV_CodeListMappingGroup_Db_Object;
    return object;
}

void OV_CodeListMappingGroup_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    // The default is the bool false: the dialect's false literal.
    def.addField(QStringLiteral("GroupTypeId"), FieldGroupTypeId, QMetaType::Int, -1, false);
    def.addField(QStringLiteral("Name"), FieldName, QMetaType::QString, 50);
    def.addField(QStringLiteral("Description"), FieldDescription, QMetaType::QString, 200);
    def.addField(QStringLiteral("Version"), FieldVersion, QMetaType::QString, 20);

    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(QStringLiteral("Id"), WhereById);

    addIndex(def, QStringLiteral("_idx"), {QStringLiteral("GroupTypeId")}, false);
    addForeignKey(def, QStringLiteral("GroupTypeId"), QStringLiteral("GroupTypes"), QStringLiteral("_GroupTypeId_fk_1"),
                  OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Cascade, QStringLiteral("Key"));
}
