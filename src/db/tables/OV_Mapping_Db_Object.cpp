/*
 * Declares the table of mappings, with its lookups, indexes and the link to the mapping types, and
 * provides one shared object for it.
 */
#include "db/tables/OV_Mapping_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

using namespace OV_TableDeclaration;

OV_Mapping_Db_Object::OV_Mapping_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("Mappings"));
}

OV_Mapping_Db_Object *OV_Mapping_Db_Object::instance()
{
    static OV_Mapping_Db_Object *object = new OV_Mapping_Db_Object;
    return object;
}

void OV_Mapping_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    // Field ids need not follow the order of declaration: this second column has id 364, while
    // Name after it has 357. Code that reads items should use the enum, not a position.
    def.addField(QStringLiteral("MappingTypeId"), FieldMappingTypeId, QMetaType::Int);
    def.addField(QStringLiteral("Name"), FieldName, QMetaType::QString, 100);
    def.addField(QStringLiteral("Description"), FieldDescription, QMetaType::QString, 500);
    def.addField(QStringLiteral("Encoding"), FieldEncoding, QMetaType::QString, 25);
    def.addField(QStringLiteral("articleType"), FieldArticleType, QMetaType::Int);
    def.addField(QStringLiteral("fixLengthFile"), FieldFixLengthFile, QMetaType::Bool, 1);
    // Over 64: the large blob type.
    def.addField(QStringLiteral("Json"), FieldJson, QMetaType::QByteArray, 128);

    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(QStringLiteral("Id"), WhereById);
    def.addWhere(QStringLiteral("MappingTypeId"), WhereByMappingType);

    addNamedIndex(def, QStringLiteral("mappingname_idx"), {QStringLiteral("Name")}, false);
    addNamedIndex(def, QStringLiteral("mapping_idx"), {QStringLiteral("Id"), QStringLiteral("MappingTypeId")}, true);
    // Names the target column because the key of MappingTypes is called Key. The type rows, 10 and
    // 20, must exist before mappings that use them, and Restrict stops a type in use from being
    // deleted or given another key.
    addForeignKey(def, QStringLiteral("MappingTypeId"), QStringLiteral("MappingTypes"), QStringLiteral("_MappingTypeId_fk_1"),
                  OV_ForeignKeyAction::Restrict, OV_ForeignKeyAction::Restrict, QStringLiteral("Key"));
}
