/*
 * Fills a given table definition for groups of code list mappings, each assigned to a group type.
 * The caller owns the definition; nothing is kept here.
 */
#include "db/tables/OV_CodeListMappingGroup_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

using namespace OV_TableDeclaration;

void OV_CodeListMappingGroupTable::define(OV_TableDef &def)
{
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    // The default is the bool false: the dialect's false literal.
    def.addField(QStringLiteral("GroupTypeId"), FieldGroupTypeId, QMetaType::Int, -1, false);
    def.addField(QStringLiteral("Name"), FieldName, QMetaType::QString, 50);
    def.addField(QStringLiteral("Description"), FieldDescription, QMetaType::QString, 200);
    def.addField(QStringLiteral("Version"), FieldVersion, QMetaType::QString, 20);

    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(QStringLiteral("Id"), WhereById);

    addIndex(def, QStringLiteral("_idx"), {QStringLiteral("GroupTypeId")}, false);
    // The reference goes to the column Key of GroupTypes, named explicitly as the last argument.
    // Both actions are Cascade, so changes to a group type carry over to its groups.
    addForeignKey(def, QStringLiteral("GroupTypeId"), QStringLiteral("GroupTypes"), QStringLiteral("_GroupTypeId_fk_1"),
                  OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Cascade, QStringLiteral("Key"));
}
