/*
 * Provides the table object for the texts of ECLASS properties. A row has its own id and refers to
 * a property and a language, and the constructor's table name later becomes part of the foreign
 * key name.
 */
#include "db/tables/OV_EClassDefAttributeText_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"
#include "core/datadef/OV_IndexDef.h"
#include <QMetaType>

OV_EClassDefAttributeText_Db_Object::OV_EClassDefAttributeText_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("EClassAttributeDefText"));
}

OV_EClassDefAttributeText_Db_Object *OV_EClassDefAttributeText_Db_Object::instance()
{
    static OV_EClassDefAttributeText_Db_Object *object = new OV_EClassDefAttributeText_Db_Object;
    return object;
}

void OV_EClassDefAttributeText_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), 358, QMetaType::QUuid);
    // Points to the Id of a row in EClassAttributeDef, so the property has to be stored before its
    // texts.
    def.addField(QStringLiteral("AttributeId"), 359, QMetaType::QUuid);
    def.addField(QStringLiteral("LanguageId"), 360, QMetaType::Int);
    def.addField(QStringLiteral("PreferredName"), 361, QMetaType::QString, 150);
    def.addField(QStringLiteral("ShortName"), 362, QMetaType::QString, 100);
    def.addField(QStringLiteral("Definition"), 363, QMetaType::QString, 350);
    def.addField(QStringLiteral("Note"), 364, QMetaType::QString, 350);
    def.addField(QStringLiteral("Remark"), 365, QMetaType::QString, 350);
    def.addField(QStringLiteral("AliasName1"), 366, QMetaType::QString, 70);
    def.addField(QStringLiteral("AliasName2"), 367, QMetaType::QString, 70);
    // Updates go by the row's own id, not by property and language. Code that wants to replace a
    // text therefore needs the Id of the stored row.
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addIndex(OV_IndexDef(QStringLiteral("eclass_attri_texts_idx_12"), {QStringLiteral("LanguageId")}, false));
    // The table name in front gives "EClassAttributeDefText_OV_EClassDefAttributeText_fk_a1".
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("_OV_EClassDefAttributeText_fk_a1"),
                                            {QStringLiteral("AttributeId")}, QStringLiteral("EClassAttributeDef"),
                                            {QStringLiteral("Id")});
}
