/*
 * Provides the table object for the texts of ECLASS property values. It is built like the one for
 * property texts, but its rows refer to a value and it has its own set of text columns.
 */
#include "db/tables/OV_EClassDefAttributeValueText_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"
#include "core/datadef/OV_IndexDef.h"
#include <QMetaType>

OV_EClassDefAttributeValueText_Db_Object::OV_EClassDefAttributeValueText_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("EClassAttributeValueDefText"));
}

OV_EClassDefAttributeValueText_Db_Object *OV_EClassDefAttributeValueText_Db_Object::instance()
{
    static OV_EClassDefAttributeValueText_Db_Object *object = new OV_EClassDefAttributeValueText_Db_Object;
    return object;
}

void OV_EClassDefAttributeValueText_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), 358, QMetaType::QUuid);
    def.addField(QStringLiteral("AttributeValueId"), 359, QMetaType::QUuid);
    def.addField(QStringLiteral("LanguageId"), 360, QMetaType::Int);
    def.addField(QStringLiteral("PreferredName"), 361, QMetaType::QString, 150);
    def.addField(QStringLiteral("ShortName"), 362, QMetaType::QString, 100);
    def.addField(QStringLiteral("Definition"), 363, QMetaType::QString, 350);
    // Field ids count only within one table: 364 is Reference here, but Note in the property
    // texts.
    def.addField(QStringLiteral("Reference"), 364, QMetaType::QString, 150);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addIndex(OV_IndexDef(QStringLiteral("eclass_attri_val_texts_idx_12"), {QStringLiteral("LanguageId")}, false));
    // The value texts share the suffix of the property texts.
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("_OV_EClassDefAttributeText_fk_a1"),
                                            {QStringLiteral("AttributeValueId")}, QStringLiteral("EClassAttributeValueDef"),
                                            {QStringLiteral("Id")});
}
