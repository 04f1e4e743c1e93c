/*
 * Declares the link table "ValidationProfileToGroup", whose rows assign a validation group to a
 * profile. The two ids together form the key, so a pair can exist once. Foreign keys with
 * cascading rules tie both columns to their parent tables.
 */
#include "db/tables/OV_ValidationProfileToGroup_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

using namespace OV_TableDeclaration;

OV_ValidationProfileToGroup_Db_Object::OV_ValidationProfileToGroup_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("ValidationProfileToGroup"));
}

OV_ValidationProfileToGroup_Db_Object *OV_ValidationProfileToGroup_Db_Object::instance()
{
    static OV_ValidationProfileToGroup_Db_Object *object = new OV_ValidationProfileToGroup_Db_Object;
    return object;
}

void OV_ValidationProfileToGroup_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    const QString profile = QStringLiteral("ProfileId");
    const QString group = QStringLiteral("GroupId");
    def.addPrimaryKeyField(profile, FieldProfileId, QMetaType::QUuid);
    def.addPrimaryKeyField(group, FieldGroupId, QMetaType::QUuid);

    // Both key columns: with the profile alone, rewriting one assignment
    // would set every assignment of the profile to the same group.
    def.addUpdateWhere(profile, -1);
    def.addUpdateWhere(group, -1);
    // The default select matches the profile alone and gives its groups.
    def.addWhere(profile, -1);
    // WhereAssignment takes two values in the order of this list, the profile first and the group
    // second. Swapped values would still be valid UUIDs and would match no row or a wrong one.
    addEqualWhere(def, WhereAssignment, {profile, group});

    addForeignKey(def, profile, QStringLiteral("ValidationProfileEntry"), QStringLiteral("_ValProfileId_fk_a1"),
                  OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Cascade);
    addForeignKey(def, group, QStringLiteral("ValidationGroup"), QStringLiteral("_ValGroupsId_fk_a2"),
                  OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Cascade);
}
