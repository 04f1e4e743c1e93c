/*
 * Declares the table that holds the translated texts of class systems. Property and value tables
 * point to it with their TextId, which matches Id here, and read Translation and ISOLanguageCode
 * by name, so renaming either column affects their joins too.
 */
#include "db/tables/OV_ClassSystemTranslations_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

OV_ClassSystemTranslations_Db_Object::OV_ClassSystemTranslations_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("sys_class_system_translations"));
}

OV_ClassSystemTranslations_Db_Object *OV_ClassSystemTranslations_Db_Object::instance()
{
    static OV_ClassSystemTranslations_Db_Object *object = new OV_ClassSystemTranslations_Db_Object;
    return object;
}

void OV_ClassSystemTranslations_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), 10306, QMetaType::QUuid);
    def.addField(QStringLiteral("SystemId"), 10307, QMetaType::QUuid);
    // Second part of the primary key: one text id may have a row for "de" and another for "en", so
    // Id alone does not identify a row.
    def.addPrimaryKeyField(QStringLiteral("ISOLanguageCode"), 10308, QMetaType::QString, 2);
    def.addField(QStringLiteral("Translation"), 10309, QMetaType::QString, 255);
    // Compares both key columns and so finds one row at most, while WhereId finds a row for each
    // language of the text.
    OV_TableDeclaration::addEqualWhere(def, WhereIdLanguage, {QStringLiteral("Id"), QStringLiteral("ISOLanguageCode")});
    OV_TableDeclaration::addEqualWhere(def, WhereSystemLanguage, {QStringLiteral("SystemId"), QStringLiteral("ISOLanguageCode")});
    def.addWhere(QStringLiteral("SystemId"), WhereSystem);
    def.addWhere(QStringLiteral("Id"), WhereId);
    def.addWhere(QStringLiteral("Id"), WhereIdAgain);
    OV_TableDeclaration::addIndex(def, QStringLiteral("_idx_123"),
                                  {QStringLiteral("Id"), QStringLiteral("SystemId"), QStringLiteral("ISOLanguageCode")}, true);
    OV_TableDeclaration::addCascadeKey(def, QStringLiteral("SystemId"), QStringLiteral("sys_class_system"),
                                       QStringLiteral("_ClassSystem_fk_a1"));
}
