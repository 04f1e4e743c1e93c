/*
 * Declares the columns, filters and index of a table for the generic table object it derives from:
 * the constructor sets the table name, and defineTable() fills the inherited tableDefinition.
 */
#include "db/tables/OV_ImportConstraint_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

using namespace OV_TableDeclaration;

OV_ImportConstraint_Db_Object::OV_ImportConstraint_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("ImportConstrains"));
}

OV_ImportConstraint_Db_Object *OV_ImportConstraint_Db_Object::instance()
{
    static OV_ImportConstraint_Db_Object *object = new OV_ImportConstraint_Db_Object;
    return object;
}

void OV_ImportConstraint_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    def.addField(QStringLiteral("Name"), FieldName, QMetaType::QString, 100);
    def.addField(QStringLiteral("Json"), FieldJson, QMetaType::QByteArray, 128);

    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(QStringLiteral("Id"), WhereById);
    def.addWhere(QString(), WhereNameList);
    // The name list reads Name and Id, in this order, and leaves out the Json bytes; WhereById has
    // no such field list of its own.
    def.setSelectFields(WhereNameList, {def.field(QStringLiteral("Name")), def.field(QStringLiteral("Id"))});

    addIndex(def, QStringLiteral("_idx"), {QStringLiteral("Name")}, true);
}
