/*
 * Provides the table object for the property values of ECLASS releases. A value is found by its
 * row id, by its identifier and version within a release, or together with all values of that
 * release.
 */
#include "db/tables/OV_EClassDefAttributeValue_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"
#include "core/datadef/OV_IndexDef.h"
#include <QMetaType>

OV_EClassDefAttributeValue_Db_Object::OV_EClassDefAttributeValue_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("EClassAttributeValueDef"));
}

OV_EClassDefAttributeValue_Db_Object *OV_EClassDefAttributeValue_Db_Object::instance()
{
    static OV_EClassDefAttributeValue_Db_Object *object = new OV_EClassDefAttributeValue_Db_Object;
    return object;
}

void OV_EClassDefAttributeValue_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), 358, QMetaType::QUuid);
    def.addField(QStringLiteral("VersionId"), 359, QMetaType::QUuid);
    def.addField(QStringLiteral("Identifier"), 360, QMetaType::QString, 25);
    // The column name is repeated in versionKey below, and the two spellings have to stay the
    // same.
    def.addField(QStringLiteral("VerisonNumber"), 361, QMetaType::Int);
    def.addField(QStringLiteral("IRDI_VA"), 362, QMetaType::QString, 40);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    // One list feeds both the filter and the index, so the lookup of a value version stays covered
    // by the index if the key changes.
    const QStringList versionKey{QStringLiteral("VersionId"), QStringLiteral("Identifier"),
                                 QStringLiteral("VerisonNumber")};
    OV_TableDeclaration::addEqualWhere(def, WhereVersionIdentifier, versionKey);
    def.addWhere(QStringLiteral("VersionId"), WhereVersion);
    def.addIndex(OV_IndexDef(QStringLiteral("eclass_attri_values_idx_12"), versionKey, true));
    // The release row in EClassDefVersion has to be stored before its values.
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("_EClassDefVersion_fk_a1"),
                                            {QStringLiteral("VersionId")}, QStringLiteral("EClassDefVersion"),
                                            {QStringLiteral("Id")});
}
