#pragma once
// The data-definition texts of a table definition in the current dialect:
// CREATE TABLE (key columns first, then the other columns, the primary key
// and the foreign keys), CREATE INDEX per index, the type of one column, and
// the definition of the table's history companion.

#include "core/datadef/OV_IndexDef.h"
#include "core/datadef/OV_SqlField.h"
#include "core/datadef/OV_TableDef.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QString>
#include <QStringList>

class OV_DdlBuilder
{
public:
    // schema: the class-system schema the table lives in, or empty (the
    // connection's own database; a name "schema.table" is split there).
    // A class-system table is created only when missing.
    OV_DdlBuilder(const OV_TableDef &tableDef, const QString &tableName, const QString &schema,
                  const OV_SqlDialect &dialect);

    QString createTableSql() const;
    // The statements that follow createTableSql(): one per index, in
    // index-list order, or none where CREATE TABLE makes the indexes.
    QStringList createIndexSql() const;
    // One statement per index of indexes(), for a table that exists.
    QStringList addIndexSql() const;
    // The declared indexes, then one per foreign key whose columns neither
    // the primary key nor an index leads with (unless the server makes
    // those itself): a cascading delete then finds the rows it reaches
    // without a full scan per deleted row.
    QList<OV_IndexDef> indexes() const;
    // createTableSql() makes the indexes itself.
    bool indexesInCreateTable() const;
    // Type, " not null" for a required column, the default clause.
    QString sqlType(const OV_SqlField &column) const;
    // The dialect's description of the table.
    OV_SqlDialect::Table table() const;

    // The history companion of a table: a private copy of its definition
    // named tableName + "history" with "ChangeDate" (258) and "ChangeId"
    // (257, appended to the key) added, where definition 257 selecting one
    // change, the two columns appended to every own select list, one index
    // tableName + "_changes_idx" over the table's key, no foreign keys unless
    // asked for (then each key not marked ignoreForHistoryTables, led by
    // "ChangeId", to the referenced table's history). The copied columns
    // lose their auto-value flag: a history row carries its row's key.
    static OV_TableDef historyDefinition(const OV_TableDef &tableDef, const QString &tableName,
                                         bool createHistoryForeignKey);

private:
    static OV_SqlDialect::ForeignKey foreignKey(const OV_ForeignKeyDef &key);
    static OV_ForeignKeyDef historyForeignKey(const OV_ForeignKeyDef &key, const QString &tableName,
                                              int position);

    OV_TableDef m_tableDef;
    QString m_schema;
    QString m_tableName;
    bool m_classSystem;
    const OV_SqlDialect &m_dialect;
};
