/*
 * Declares the table "ValidationProfileEntry", whose rows are validation profiles with a mail
 * address, a log path, two switches and a version number. A profile can be selected by its Id or
 * by its name, and updates match the Id. The groups of a profile are not stored here but in
 * "ValidationProfileToGroup", which refers to this Id.
 */
#include "db/tables/OV_ValidationProfileEntry_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

using namespace OV_TableDeclaration;

OV_ValidationProfileEntry_Db_Object::OV_ValidationProfileEntry_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("ValidationProfileEntry"));
}

OV_ValidationProfileEntry_Db_Object *OV_ValidationProfileEntry_Db_Object::instance()
{
    static OV_ValidationProfileEntry_Db_Object *object = new OV_ValidationProfileEntry_Db_Object;
    return object;
}

void OV_ValidationProfileEntry_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    def.addField(QStringLiteral("Name"), FieldName, QMetaType::QString, 45);
    def.addField(QStringLiteral("Description"), FieldDescription, QMetaType::QString, 245);
    def.addField(QStringLiteral("Email"), FieldEmail, QMetaType::QString, 255);
    def.addField(QStringLiteral("Domaine"), FieldDomaine, QMetaType::QString, 25);
    def.addField(QStringLiteral("LogFilePath"), FieldLogFilePath, QMetaType::QString, 255);
    def.addField(QStringLiteral("WithoutDeletedArticles"), FieldWithoutDeletedArticles, QMetaType::Bool, 1);
    // The last argument is the column's default value, so this switch starts as true. The switch
    // above it is declared without a default.
    def.addField(QStringLiteral("mergePoolWithAssortmentData"), FieldMergePoolWithAssortmentData,
                 QMetaType::Bool, 1, true);
    def.addField(QStringLiteral("Version"), FieldVersion, QMetaType::Int);

    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(QStringLiteral("Id"), WhereById);
    def.addWhere(QStringLiteral("Name"), WhereByName);

    addNamedIndex(def, QStringLiteral("ValidationProfile_Name_idx_1"), {QStringLiteral("Name")}, true);
}
