/*
 * Describes the code list table on a definition that the caller passes in, with separately
 * numbered filters for lookup by id, lookup by name and deletion by id.
 */
#include "db/tables/OV_CodeList_Db_Object.h"

#include <QMetaType>

void OV_CodeListTable::define(OV_TableDef &def)
{
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    // Field ids need not follow column order: ListType is 358 but stands before Name, which is
    // 357.
    def.addField(QStringLiteral("ListType"), FieldListType, QMetaType::Int);
    def.addField(QStringLiteral("Name"), FieldName, QMetaType::QString, 180);
    def.addField(QStringLiteral("Description"), FieldDescription, QMetaType::QString, 250);
    def.addField(QStringLiteral("VersionNumber"), FieldVersionNumber, QMetaType::QString, 15);
    def.addField(QStringLiteral("Json"), FieldJson, QMetaType::QByteArray, 128);

    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(QStringLiteral("Id"), WhereById);
    def.addWhere(QStringLiteral("Name"), WhereByName);
    def.addWhere(QStringLiteral("Id"), WhereDeleteById);
}
