/*
 * Declares the root table of the class systems, which the translation, unit, property and value
 * tables refer to through their SystemId. Field ids come from the item class, so item and table
 * share one numbering.
 */
#include "db/tables/OV_ClassSystem_Db_Object.h"

#include "core/datadef/OV_IndexDef.h"

#include <QMetaType>

OV_ClassSystem_Db_Object::OV_ClassSystem_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OV_ClassSystem>(parent)
{
    setTableName(QStringLiteral("sys_class_system"));
}

OV_ClassSystem_Db_Object *OV_ClassSystem_Db_Object::instance()
{
    static OV_ClassSystem_Db_Object *object = new OV_ClassSystem_Db_Object;
    return object;
}

void OV_ClassSystem_Db_Object::defineTable()
{
    using C = OV_ClassSystem;
    OV_TableDef &def = tableDefinition;
    const QString id = QStringLiteral("Id");
    const QString system = QStringLiteral("System");
    const QString version = QStringLiteral("Version");
    def.addPrimaryKeyField(id, C::FieldId, QMetaType::QUuid);
    def.addField(QStringLiteral("Name"), C::FieldName, QMetaType::QString, 80);
    def.addField(system, C::FieldSystem, QMetaType::QString, 50);
    def.addField(version, C::FieldVersion, QMetaType::QString, 10);
    def.addField(QStringLiteral("Url"), C::FieldUrl, QMetaType::QString, 500);
    def.addField(QStringLiteral("LicenseRequired"), C::FieldLicenseRequired, QMetaType::Bool);
    def.addField(QStringLiteral("PropertiesPresent"), C::FieldPropertiesPresent, QMetaType::Bool);

    def.addWhere(id, ById);
    // Two calls with the same where number put both conditions into one where: system and version
    // together pick a release, whereas ByVersion can match several systems.
    def.addWhere(system, BySystemAndVersion);
    def.addWhere(version, BySystemAndVersion);
    def.addWhere(QStringLiteral("Name"), ByName);
    def.addWhere(version, ByVersion);
    def.addWhere(id, ByIdToo);

    // The index name is built from the table name set in the constructor, giving
    // "sys_class_system_idx_12".
    def.addIndex(OV_IndexDef(def.tableName() + QStringLiteral("_idx_12"), {system, version}, true));
}
