/*
 * Declares the supplier table with its lookups and indexes, and provides one shared object for it.
 * Suppliers can be found by id or by the combination of company, first name and last name.
 */
#include "db/tables/OV_Supplier_DB_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

using namespace OV_TableDeclaration;

OV_Supplier_DB_Object::OV_Supplier_DB_Object(QObject *parent)
    : Orvelo_DB_Object<OV_Supplier>(parent)
{
    setTableName(QStringLiteral("Supplier"));
}

OV_Supplier_DB_Object *OV_Supplier_DB_Object::instance()
{
    static OV_Supplier_DB_Object *object = new OV_Supplier_DB_Object;
    return object;
}

void OV_Supplier_DB_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    // The enum numbers its fields upwards from 356, so Company is 358 and Country 369. A new field
    // placed in the middle would shift the ids of those after it; adding it at the end keeps them.
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    def.addField(QStringLiteral("Description"), FieldDescription, QMetaType::QString, 50);
    def.addField(QStringLiteral("Company"), FieldCompany, QMetaType::QString, 50);
    def.addField(QStringLiteral("Firstname"), FieldFirstname, QMetaType::QString, 35);
    def.addField(QStringLiteral("Lastname"), FieldLastname, QMetaType::QString, 35);
    def.addField(QStringLiteral("Street1"), FieldStreet1, QMetaType::QString, 35);
    def.addField(QStringLiteral("Street2"), FieldStreet2, QMetaType::QString, 35);
    def.addField(QStringLiteral("Street3"), FieldStreet3, QMetaType::QString, 35);
    def.addField(QStringLiteral("Zipcode"), FieldZipcode, QMetaType::QString, 35);
    def.addField(QStringLiteral("Contact"), FieldContact, QMetaType::QString, 50);
    def.addField(QStringLiteral("Phone"), FieldPhone, QMetaType::QString, 50);
    def.addField(QStringLiteral("Email"), FieldEmail, QMetaType::QString, 256);
    def.addField(QStringLiteral("City"), FieldCity, QMetaType::QString, 35);
    def.addField(QStringLiteral("Country"), FieldCountry, QMetaType::QString, 50);

    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(QStringLiteral("Id"), WhereById);
    // Company, first and last name belong to one condition, so values are needed for all three, in
    // this order.
    addEqualWhere(def, WhereByName,
                   {QStringLiteral("Company"), QStringLiteral("Firstname"), QStringLiteral("Lastname")});

    // Leads with Firstname, so a search by Lastname alone generally gains little from it. Company
    // is not part of this index, although WhereByName compares it.
    addNamedIndex(def, QStringLiteral("Supplier_name_idx"), {QStringLiteral("Firstname"), QStringLiteral("Lastname")},
                  false);
    addNamedIndex(def, QStringLiteral("Supplier_Street_idx"),
                  {QStringLiteral("Street1"), QStringLiteral("Street2"), QStringLiteral("Street3")}, false);
}
