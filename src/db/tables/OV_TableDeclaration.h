#pragma once
// Short forms for the declarations of the table classes: foreign keys and
// indexes named by the table name and a suffix or under a full name, joins
// with their joined columns, where and update definitions of plain "="
// conditions, and ORDER BY lists of where definitions.

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableDef.h"
#include "core/datadef/OV_TableJoin.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace OV_TableDeclaration {

// A joined column: name and QMetaType id.
using JoinedColumn = std::pair<QString, int>;

// A foreign key named <table name><suffix> on one column.
void addForeignKey(OV_TableDef &def, const QString &column, const QString &referenceTable,
                   const QString &suffix, int onDelete, int onUpdate,
                   const QString &referenceColumn = QStringLiteral("Id"));
// Both actions CASCADE.
void addCascadeKey(OV_TableDef &def, const QString &column, const QString &referenceTable,
                   const QString &suffix);
// A foreign key under the full name over the column pairs in order.
void addNamedForeignKey(OV_TableDef &def, const QString &name, const QStringList &columns,
                        const QString &referenceTable, const QStringList &referenceColumns,
                        int onDelete = OV_ForeignKeyAction::Cascade,
                        int onUpdate = OV_ForeignKeyAction::Cascade);

// An index named <table name><suffix>.
void addIndex(OV_TableDef &def, const QString &suffix, const QStringList &columns, bool unique);
// An index under the full name.
void addNamedIndex(OV_TableDef &def, const QString &name, const QStringList &columns, bool unique);

// Where definition whereNo (-1: the default one): one "=" condition per
// column, in order.
void addEqualWhere(OV_TableDef &def, int whereNo, const QStringList &columns);
// "column = ?" for each column as the update key (-1) or as update elements
// of where definition whereNo.
void addEqualUpdateWhere(OV_TableDef &def, int whereNo, const QStringList &columns);
// Where definition whereNo (-1: the default order) ordered by one column.
void setOrder(OV_TableDef &def, int whereNo, const QString &column, bool ascending);

// A join: ON <source or the owning table>.ownColumn = <joined>.joinedColumn.
OV_TableJoin join(int type, const QString &table, const QString &ownColumn, const QString &joinedColumn,
                  const QList<JoinedColumn> &columns = {}, const QString &sourceTable = QString(),
                  const QString &alias = QString());
OV_TableJoin leftJoin(const QString &table, const QString &ownColumn, const QString &joinedColumn,
                      const QList<JoinedColumn> &columns = {}, const QString &sourceTable = QString(),
                      const QString &alias = QString());
// The join attached to every where definition of the list.
void addJoin(OV_TableDef &def, const QList<int> &whereNos, const OV_TableJoin &join);

} // namespace OV_TableDeclaration
