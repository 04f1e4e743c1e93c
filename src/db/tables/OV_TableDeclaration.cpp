#include "db/tables/OV_TableDeclaration.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_IndexDef.h"
#include "core/datadef/OV_OrderEntry.h"
#include "core/datadef/OV_SqlField.h"

namespace OV_TableDeclaration {

void addForeignKey(OV_TableDef &def, const QString &column, const QString &referenceTable,
                   const QString &suffix, int onDelete, int onUpdate, const QString &referenceColumn)
{
    addNamedForeignKey(def, def.tableName() + suffix, {column}, referenceTable, {referenceColumn},
                       onDelete, onUpdate);
}

void addCascadeKey(OV_TableDef &def, const QString &column, const QString &referenceTable,
                   const QString &suffix)
{
    addForeignKey(def, column, referenceTable, suffix, OV_ForeignKeyAction::Cascade,
                  OV_ForeignKeyAction::Cascade);
}

void addNamedForeignKey(OV_TableDef &def, const QString &name, const QStringList &columns,
                        const QString &referenceTable, const QStringList &referenceColumns,
                        int onDelete, int onUpdate)
{
    OV_ForeignKeyDef key(columns.value(0), referenceTable, referenceColumns.value(0), onDelete,
                         onUpdate);
    for (qsizetype i = 1; i < columns.size() && i < referenceColumns.size(); ++i)
        key.addReference(columns.at(i), referenceColumns.at(i));
    key.name = name;
    def.addForeignKey(key);
}

void addIndex(OV_TableDef &def, const QString &suffix, const QStringList &columns, bool unique)
{
    addNamedIndex(def, def.tableName() + suffix, columns, unique);
}

void addNamedIndex(OV_TableDef &def, const QString &name, const QStringList &columns, bool unique)
{
    def.addIndex(OV_IndexDef(name, columns, unique));
}

void addEqualWhere(OV_TableDef &def, int whereNo, const QStringList &columns)
{
    for (const QString &column : columns)
        def.addWhere(column, whereNo);
}

void addEqualUpdateWhere(OV_TableDef &def, int whereNo, const QStringList &columns)
{
    for (const QString &column : columns)
        def.addUpdateWhere(column, whereNo);
}

void setOrder(OV_TableDef &def, int whereNo, const QString &column, bool ascending)
{
    const QList<OV_OrderEntry> order{OV_OrderEntry(column, ascending)};
    if (whereNo == -1)
        def.orderBy() = order;
    else
        def.orderByPerWhere().insert(whereNo, order);
}

OV_TableJoin join(int type, const QString &table, const QString &ownColumn, const QString &joinedColumn,
                  const QList<JoinedColumn> &columns, const QString &sourceTable, const QString &alias)
{
    OV_TableJoin result;
    result.setJoinType(type);
    result.setTableName(table);
    result.setField(ownColumn);
    result.setTableField(joinedColumn);
    result.setSourceTable(sourceTable);
    result.setAlias(alias);
    QList<OV_SqlField> fields;
    for (const JoinedColumn &column : columns)
        fields.append(OV_SqlField(column.first, column.second));
    result.setFields(fields);
    return result;
}

OV_TableJoin leftJoin(const QString &table, const QString &ownColumn, const QString &joinedColumn,
                      const QList<JoinedColumn> &columns, const QString &sourceTable, const QString &alias)
{
    return join(OV_TableJoin::Left, table, ownColumn, joinedColumn, columns, sourceTable, alias);
}

void addJoin(OV_TableDef &def, const QList<int> &whereNos, const OV_TableJoin &join)
{
    for (int whereNo : whereNos)
        def.addJoin(whereNo, join);
}

} // namespace OV_TableDeclaration
