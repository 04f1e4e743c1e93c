#pragma once
// The SQL texts of one table's statements, built from its table definition
// and a where-definition number N: SELECT (columns, joins, conditions,
// order, paging), SELECT by value lists, INSERT, UPDATE, DELETE and the
// UPDATE from the history table. Values never stand in the text: every
// value is a "?" bound by position. Every identifier is quoted with the
// dialect's quote, part by part for qualified names.
//
// N selects: the columns (the select list of N, else every column), the
// joins of N, the conditions (SELECT: the joins' conditions, then N's own,
// -1 the "selectWhere" list, AND the caller's filters; UPDATE and DELETE: N's own, -1 the
// "updateWhere" list, DELETE -1 the primary key) and the order (-1 the
// default order list).
//
// The column lists per N are cached in the shared table definition.

#include "core/datadef/OV_SqlField.h"
#include "core/datadef/OV_TableDef.h"
#include "core/datadef/OV_WhereElement.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

class OV_SqlDialect;
class OV_SqlDriver;

class OV_StatementBuilder
{
public:
    // The WHERE part of a statement whose where definition has no condition:
    // the text makes the statement fail instead of touching every row.
    static const QString noWhereElements;

    // schema: the schema that qualifies the table (empty: the table's name
    // as it stands, which may itself be "schema.table").
    OV_StatementBuilder(const OV_TableDef &tableDef, const QString &tableName,
                        const QString &schema, const OV_SqlDialect &dialect);

    // ---- names ----
    // Each "."-separated part quoted.
    QString quotedPath(const QString &name) const;
    // The table as statements name it (schema-qualified when it has one).
    QString tableReference() const;
    // (schema, table) of a table name: the builder's schema, else the part
    // before the first "." of the name.
    std::pair<QString, QString> splitName(const QString &name) const;

    // ---- columns per where definition ----
    QList<OV_SqlField> selectFields(int whereDefId) const;
    QList<int> selectFieldIds(int whereDefId) const;
    // Auto-value primary-key columns are left out of INSERT and UPDATE.
    bool isAutoValueKey(const OV_SqlField &column) const;
    QList<OV_SqlField> writtenColumns(const QList<OV_SqlField> &columns) const;
    // Field ids bound per row, in marker order (a value expression's ids in
    // place of its column).
    QList<int> insertFieldIds(int whereDefId) const;
    QList<int> updateFieldIds(int whereDefId) const;
    QList<OV_SqlField> joinFields(int whereDefId) const;
    QList<int> joinFieldIds(int whereDefId) const;
    QList<OV_WhereElement> joinWhereElements(int whereDefId) const;
    // The conditions of the joins' ON clauses, in join order.
    QList<OV_WhereElement> joinOnElements(int whereDefId) const;
    // Every join condition that binds, in marker order: the ON conditions
    // of every join, then the joins' WHERE conditions.
    QList<OV_WhereElement> joinBoundElements(int whereDefId) const;
    // The QMetaType id of the column a field id belongs to; 0 when none.
    int columnType(int fieldId) const;
    int columnTypeByName(const QString &column) const;

    // ---- SELECT ----
    // One row of the table, any row: whether it holds one.
    QString probeSql() const;
    QString selectSql(int whereDefId, int limit, int offset, const QStringList &orderFields,
                      bool descending, const QList<OV_WhereElement> &filters) const;
    // selectSql of a page (a limit, orderFields given) that sorts the row
    // keys of the page, not its whole rows, and then reads the rows by key
    // in that order, where the dialect has row keys; else selectSql. For a
    // sort the index leaves to the statement (the right part of the order).
    QString pageByRowKeysSql(int whereDefId, int limit, int offset, const QStringList &orderFields,
                             bool descending, const QList<OV_WhereElement> &filters) const;
    // The dialect's index hint for a descending page (a limit, orderFields
    // given) of a where definition of plain equalities, naming the table's
    // index on those columns followed by the first order field; else empty.
    QString descendingPageHintSql(int whereDefId, int limit, const QStringList &orderFields,
                                  bool descending) const;
    // selectSql reading only the given columns of the table (plus the where
    // definition's joined columns); the names are the caller's to check.
    QString selectColumnsSql(const QList<OV_SqlField> &columns, int whereDefId) const;
    QString columnListSql(int whereDefId, bool withTablePrefix) const;
    QString columnListSql(const QList<OV_SqlField> &columns, bool withTablePrefix) const;
    QString joinedColumnsSql(int whereDefId) const;
    QString joinSql(int whereDefId) const;
    QString selectWhereSql(int whereDefId) const;
    QString whereFromFiltersSql(const QList<OV_WhereElement> &filters) const;
    // The where definition's own conditions (selectWhereSql) and the
    // filters, both bracketed and joined by AND; either alone when the other
    // is empty.
    QString whereWithFiltersSql(int whereDefId, const QList<OV_WhereElement> &filters) const;
    QString orderBySql(int whereDefId) const;
    QString orderByFieldsSql(const QStringList &orderFields, bool descending) const;
    QString selectByValuesSql(const QStringList &keyColumns, int whereDefId, int rowCount) const;
    // The where definition's columns of the rows whose linkColumn equals
    // masterKey of a row of masterTable with masterColumn = ? (one join).
    QString selectOfMastersSql(int whereDefId, const QString &linkColumn, const QString &masterTable,
                               const QString &masterKey, const QString &masterColumn) const;
    // The same reading only the given columns.
    QString selectOfMastersSql(const QList<OV_SqlField> &columns, const QString &linkColumn,
                               const QString &masterTable, const QString &masterKey,
                               const QString &masterColumn) const;

    // ---- conditions ----
    // Appends the conditions, each qualified by table, to text; " AND " or
    // " OR " before each unless it is the first after a bare " WHERE ".
    void appendConditions(QString &text, const QString &table,
                          const QList<OV_WhereElement> &elements) const;
    // UPDATE and DELETE: " WHERE " and N's own conditions, or noWhereElements.
    QString whereSql(int whereDefId) const;
    // " WHERE " with the conditions unqualified, a condition on one of
    // inColumns as an IN list of rowCount markers; empty without elements.
    QString whereInSql(const QList<OV_WhereElement> &elements, const QStringList &inColumns,
                       int rowCount) const;

    // ---- INSERT, UPDATE, DELETE ----
    QString insertColumnListSql(int whereDefId) const;
    QString insertValueListSql(int whereDefId) const;
    // rowCount groups of values; none below 1.
    QString insertMultiSql(int whereDefId, int rowCount) const;
    // The same with NULL written for the plain columns of nullFieldIds (no
    // marker of their own); boundFieldIds receives the field ids its markers
    // bind per row, in order.
    QString insertMultiSql(int whereDefId, int rowCount, const QSet<int> &nullFieldIds,
                           QList<int> *boundFieldIds) const;
    // The field ids of the plain written columns (no value expression), the
    // ones such a statement may write as NULL.
    QList<int> plainInsertFieldIds(int whereDefId) const;
    QString updateSetListSql(const QList<OV_SqlField> &columns) const;
    QString updateSql(int whereDefId) const;
    // The UPDATE of the given columns (as updateSql, other SET list).
    QString updateColumnsSql(const QList<OV_SqlField> &columns, int whereDefId) const;
    QString deleteSql(int whereDefId, int rowCount) const;
    // UPDATE of the table from the history rows of one change (one marker:
    // the change id); empty when the table has no column to match them on.
    // Given setFieldIds, only those of its columns are set.
    QString updateFromHistorySql(int whereDefId, const QString &historyTable,
                                 const QList<int> &setFieldIds = {}) const;

    // ---- statement size ----
    // Rows one multi-row statement carries when each row binds boundColumns
    // values: the limit of server and driver (and the values the server's
    // INSERTs aim at) ÷ boundColumns − 1, within the server's row cap, at
    // least 1.
    static int rowsPerStatement(const OV_SqlDialect &dialect, const OV_SqlDriver &driver,
                                int boundColumns);

private:
    QString conditionSql(const QString &table, const OV_WhereElement &element) const;
    QList<OV_WhereElement> primaryKeyElements() const;

    OV_TableDef m_tableDef;
    QString m_tableName;
    QString m_schema;
    const OV_SqlDialect &m_dialect;
};
