/*
 * Provides the table object for the properties of ECLASS releases. The constructor names the
 * table, and defineTable describes the columns and how rows are found. Property texts refer to the
 * Id declared here, while VersionId ties a property to its release.
 */
#include "db/tables/OV_EClassDefAttribute_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"
#include "core/datadef/OV_IndexDef.h"
#include <QMetaType>

OV_EClassDefAttribute_Db_Object::OV_EClassDefAttribute_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("EClassAttributeDef"));
}

OV_EClassDefAttribute_Db_Object *OV_EClassDefAttribute_Db_Object::instance()
{
    static OV_EClassDefAttribute_Db_Object *object = new OV_EClassDefAttribute_Db_Object;
    return object;
}

void OV_EClassDefAttribute_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), 358, QMetaType::QUuid);
    // Together with Identifier and VerisonNumber this names one property version, so the same
    // identifier can occur in several releases.
    def.addField(QStringLiteral("VersionId"), 359, QMetaType::QUuid);
    def.addField(QStringLiteral("Identifier"), 360, QMetaType::QString, 25);
    def.addField(QStringLiteral("VerisonNumber"), 361, QMetaType::Int);
    def.addField(QStringLiteral("Format"), 362, QMetaType::QString, 15);
    def.addField(QStringLiteral("UOMShortName"), 363, QMetaType::QString, 10);
    def.addField(QStringLiteral("UOMCode"), 364, QMetaType::QString, 10);
    def.addField(QStringLiteral("Category"), 365, QMetaType::QString, 5);
    def.addField(QStringLiteral("Valency"), 366, QMetaType::Int);
    def.addField(QStringLiteral("DataType"), 367, QMetaType::Int);
    def.addField(QStringLiteral("isMeasure"), 368, QMetaType::Bool);
    def.addField(QStringLiteral("DigitsBeforeComma"), 369, QMetaType::Int);
    def.addField(QStringLiteral("DigitsAfterComma"), 370, QMetaType::Int);
    def.addField(QStringLiteral("MaxLength"), 371, QMetaType::Int);
    // An update needs the row id. Code that knows only the release, identifier and version number
    // can find the row through WhereVersionIdentifier first.
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    const QStringList versionKey{QStringLiteral("VersionId"), QStringLiteral("Identifier"),
                                 QStringLiteral("VerisonNumber")};
    OV_TableDeclaration::addEqualWhere(def, WhereVersionIdentifier, versionKey);
    def.addWhere(QStringLiteral("VersionId"), WhereVersion);
    // VersionId leads the column list, so the index can also help the WhereVersion filter, which
    // tests that column alone.
    def.addIndex(OV_IndexDef(QStringLiteral("eclass_attri_idx_12"), versionKey, true));
    // The value table uses the same suffix; the table name in front makes this one
    // "EClassAttributeDef_EClassDefVersion_fk_a1".
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("_EClassDefVersion_fk_a1"),
                                            {QStringLiteral("VersionId")}, QStringLiteral("EClassDefVersion"),
                                            {QStringLiteral("Id")});
}
