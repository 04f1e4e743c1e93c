/*
 * Declares the table "ValidationGroup", whose rows name and describe groups of checks. Updates
 * match the Id, and so does the one select definition, WhereById. The Id is also what the check
 * table and the profile assignments refer to by foreign key, so it must stay a single-column key.
 */
#include "db/tables/OV_ValidationGroup_db_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

using namespace OV_TableDeclaration;

OV_ValidationGroup_db_Object::OV_ValidationGroup_db_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("ValidationGroup"));
}

OV_ValidationGroup_db_Object *OV_ValidationGroup_db_Object::instance()
{
    // Built on the first call and not deleted afterwards.
    static OV_ValidationGroup_db_Object *object = new OV_ValidationGroup_db_Object;
    return object;
}

void OV_ValidationGroup_db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    def.addField(QStringLiteral("Name"), FieldName, QMetaType::QString, 45);
    def.addField(QStringLiteral("Description"), FieldDescription, QMetaType::QString, 245);
    def.addField(QStringLiteral("Domaine"), FieldDomaine, QMetaType::QString, 25);

    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(QStringLiteral("Id"), WhereById);

    addNamedIndex(def, QStringLiteral("ValidationGroup_Name_idx_1"), {QStringLiteral("Name")}, false);
}
