/*
 * Declares the table "ExportProfiles" with its three columns, the filters by name and by client,
 * and the tie to "Clients".
 */
#include "db/tables/OV_ExportProfiles_DB_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

using namespace OV_TableDeclaration;

OV_ExportProfiles_DB_Object::OV_ExportProfiles_DB_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("ExportProfiles"));
}

OV_ExportProfiles_DB_Object *OV_ExportProfiles_DB_Object::instance()
{
    static OV_ExportProfiles_DB_Object *object = new OV_ExportProfiles_DB_Object;
    return object;
}

void OV_ExportProfiles_DB_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    def.addField(QStringLiteral("ClientId"), FieldClientId, QMetaType::QUuid);
    def.addField(QStringLiteral("Name"), FieldName, QMetaType::QString, 100);

    def.addUpdateWhere(QStringLiteral("Id"), -1);
    // This filter compares the name alone, so it can return profiles of several clients; a caller
    // that wants one client's profile must still check ClientId.
    def.addWhere(QStringLiteral("Name"), WhereByName);
    def.addWhere(QStringLiteral("ClientId"), WhereByClient);

    addNamedIndex(def, QStringLiteral("ExportProfiles_name_idx"), {QStringLiteral("Name"), QStringLiteral("ClientId")},
                  true);
    // Deleting a client deletes its profiles, and the cascade declared in "ExportProfileEntries"
    // then removes their entries as well.
    addForeignKey(def, QStringLiteral("ClientId"), QStringLiteral("Clients"), QStringLiteral("_ClientId_fk_a1"),
                  OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Cascade);
}
