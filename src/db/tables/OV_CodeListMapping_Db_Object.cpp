/*
 * Describes the mapping table on a definition that the caller passes in: columns first, then
 * filters, indexes and foreign keys over them. The field ids come from the Field enum in the
 * header and run from 356 to 362. Filters are told apart by number, so one column can serve
 * several of them.
 */
#include "db/tables/OV_CodeListMapping_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

using namespace OV_TableDeclaration;

void OV_CodeListMappingTable::define(OV_TableDef &def)
{
    const QString group = QStringLiteral("GroupId");
    const QString list = QStringLiteral("CodeListId");
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    def.addField(group, FieldGroupId, QMetaType::QUuid);
    def.addField(list, FieldCodeListId, QMetaType::QUuid);
    def.addField(QStringLiteral("DataDefId"), FieldDataDefId, QMetaType::QString, 100);
    def.addField(QStringLiteral("FieldName"), FieldFieldName, QMetaType::QString, 100);
    def.addField(QStringLiteral("FreeContent"), FieldFreeContent, QMetaType::Bool);
    def.addField(QStringLiteral("ShowRadioButtons"), FieldShowRadioButtons, QMetaType::Bool);

    def.addUpdateWhere(QStringLiteral("Id"), -1);
    // The -1 marks the default filter. WhereByGroup declares the same condition again under a
    // number of its own.
    def.addWhere(group, -1);
    def.addWhere(list, WhereByCodeList);
    def.addWhere(list, WhereDeleteByCodeList);
    def.addWhere(QStringLiteral("Id"), WhereById);
    def.addWhere(group, WhereByGroup);
    def.addWhere(QStringLiteral("Id"), WhereKey);

    addNamedIndex(def, QStringLiteral("codeListmapping_idx"), {list}, false);
    addNamedIndex(def, QStringLiteral("codeListmappinggroupid_idx"), {group}, false);
    // A mapping points to a group row and a code list row, so both have to be stored before it.
    addForeignKey(def, group, QStringLiteral("CodeListMappingGroups"), QStringLiteral("GroupId_fk_1"),
                  OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Restrict);
    addForeignKey(def, list, QStringLiteral("CodeList"), QStringLiteral("CodeListId_fk_1"),
                  OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Restrict);
}
