/*
 * Provides the table object for the classes of ECLASS releases. Rows have an id of their own, but
 * updates find them by release and Idcl. Separate filters read all classes of a release or a
 * single row by id.
 */
#include "db/tables/OV_EClassDef_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"
#include "core/datadef/OV_IndexDef.h"
#include <QMetaType>

OV_EClassDef_Db_Object::OV_EClassDef_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("EClassDef"));
}

OV_EClassDef_Db_Object *OV_EClassDef_Db_Object::instance()
{
    static OV_EClassDef_Db_Object *object = new OV_EClassDef_Db_Object;
    return object;
}

void OV_EClassDef_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    // The field ids do not follow the column order: Id is 359 and IRDI_CC is 358. The number ties
    // a column to its item value, so moving a line is harmless to that link but renumbering is
    // not.
    def.addPrimaryKeyField(QStringLiteral("Id"), 359, QMetaType::QUuid);
    def.addField(QStringLiteral("VersionId"), 365, QMetaType::QUuid);
    def.addField(QStringLiteral("IRDI_CC"), 358, QMetaType::QString, 25);
    def.addField(QStringLiteral("Idcl"), 363, QMetaType::QString, 10);
    def.addField(QStringLiteral("CodedName"), 360, QMetaType::QString, 15);
    def.addField(QStringLiteral("Level"), 361, QMetaType::Int);
    def.addField(QStringLiteral("Supplier"), 362, QMetaType::QString, 8);
    def.addField(QStringLiteral("PublicationDate"), 364, QMetaType::QDateTime);
    // The key of UPDATE is the class within its release, not the row id.
    OV_TableDeclaration::addEqualUpdateWhere(def, -1, {QStringLiteral("VersionId"), QStringLiteral("Idcl")});
    def.addWhere(QStringLiteral("VersionId"), WhereVersion);
    def.addWhere(QStringLiteral("Id"), WhereId);
    def.addIndex(OV_IndexDef(QStringLiteral("CodedName_idx_1"), {QStringLiteral("CodedName")}, false));
    // Covers the IRDI within a release, so the same IRDI_CC can appear again under another
    // VersionId.
    def.addIndex(OV_IndexDef(QStringLiteral("Version_IRDI_CC_idx_1"),
                             {QStringLiteral("VersionId"), QStringLiteral("IRDI_CC")}, true));
    // Gives "EClassDef_EClassDefVersion_fk_a1"; the release row has to exist before its classes.
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("_EClassDefVersion_fk_a1"),
                                            {QStringLiteral("VersionId")}, QStringLiteral("EClassDefVersion"),
                                            {QStringLiteral("Id")});
}
