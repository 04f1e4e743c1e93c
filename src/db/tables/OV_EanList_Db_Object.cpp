/*
 * Declares the table "EANList" for the shared table-object base class, with article, EAN type and
 * EAN together forming the key. The constructor only names the table; defineTable() fills in the
 * columns, filters and foreign keys, and instance() hands out one lazily created object.
 */
#include "db/tables/OV_EanList_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

OV_EanList_Db_Object::OV_EanList_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("EANList"));
}

OV_EanList_Db_Object *OV_EanList_Db_Object::instance()
{
    static OV_EanList_Db_Object *object = new OV_EanList_Db_Object;
    return object;
}

void OV_EanList_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 0, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("EANType"), 10308, QMetaType::Int);
    def.addPrimaryKeyField(QStringLiteral("EAN"), 10309, QMetaType::QString, 40);
    def.addField(QStringLiteral("Anzahl"), 10310, QMetaType::Int, -1, -1);
    // Updates match the full three-part key, while the default read below leaves out EAN and so
    // returns the whole list of one article and type.
    OV_TableDeclaration::addEqualUpdateWhere(def, -1, {QStringLiteral("ArticleId"), QStringLiteral("EANType"), QStringLiteral("EAN")});
    OV_TableDeclaration::addEqualWhere(def, -1, {QStringLiteral("ArticleId"), QStringLiteral("EANType")});
    def.addWhere(QStringLiteral("EAN"), WhereEan);
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("_ArticleId_fk_1"), {QStringLiteral("ArticleId")},
                                            QStringLiteral("Article"), {QStringLiteral("Id")});
    // Restrict on both actions: a type that is still used here can be neither deleted nor given
    // another key.
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("_EANType_fk_2"), {QStringLiteral("EANType")},
                                            QStringLiteral("EANTypes"), {QStringLiteral("Key")}, OV_ForeignKeyAction::Restrict,
                                            OV_ForeignKeyAction::Restrict);
}
