/*
 * Gathers a table definition's columns, keys, foreign keys and indexes into the dialect's table
 * description and lets the dialect write the SQL text. table() feeds createTableSql(), while
 * indexes() feeds either that description or the separate index statements, depending on
 * indexesInCreateTable(). Where the dialect refuses multiple cascade paths, CascadePaths decides
 * which foreign-key actions stay in the description. historyDefinition() stands apart: it returns
 * a changed copy of a definition, not SQL.
 */
#include "db/OV_DdlBuilder.h"

#include "core/datadef/OV_IndexDef.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/datadef/OV_WhereElement.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QString changeIdColumn = QStringLiteral("ChangeId");
const QString changeDateColumn = QStringLiteral("ChangeDate");
const int changeIdFieldId = 257;
const int changeDateFieldId = 258;
// Counts where definitions, not fields, so it may equal changeIdFieldId without a clash.
const int changeWhereDefId = 257;

void clearAutoValue(QList<OV_SqlField> &columns)
{
    for (OV_SqlField &column : columns)
        column.setAutoValue(false);
}

bool isCascading(int action)
{
    return action == OV_SqlDialect::Cascade || action == OV_SqlDialect::SetNull;
}

// Which cascading actions of a table's foreign keys a server without
// multiple cascade paths takes: one delete (or update) may reach a table
// once only and never come back to it. A key that closes a cycle loses its
// action on every table of the cycle; of two paths into a table the later
// key loses it. The tables referenced are read from the registered
// definitions, with the same rule applied.
class CascadePaths
{
public:
    // An instance looks at one kind of action, and m_sources caches results for that kind, so
    // deletes and updates each need an instance of their own.
    explicit CascadePaths(bool onDelete)
        : m_onDelete(onDelete)
    {
    }

    // Per key: its cascading action is kept.
    QList<bool> kept(const QString &table, const QList<OV_ForeignKeyDef> &keys)
    {
        // One entry per key in the order of keys, false also for a key without a cascading action;
        // callers match it to their key list by position.
        QList<bool> result;
        QSet<QString> reached;
        for (const OV_ForeignKeyDef &key : keys) {
            const QString reference = key.referenceTable();
            // Tested before sources() is called: kept() and sources() call each other, and
            // following only keys that do not lead back is what ends that recursion. A table that
            // references itself is caught here too, as leadsBack() then starts at its target.
            bool keep = cascades(key) && !leadsBack(reference, table);
            if (keep) {
                QSet<QString> from = sources(reference);
                from.insert(reference);
                // from holds the referenced table and the tables that cascade into it. With key 1
                // to A and key 2 to B, where B itself cascades from A, key 1 leaves {A} in
                // reached; key 2 brings {B, A}, meets A and loses its action. A dropped key adds
                // nothing to reached, so it does not block later ones.
                keep = !from.intersects(reached);
                if (keep)
                    reached.unite(from);
            }
            result.append(keep);
        }
        return result;
    }

private:
    bool cascades(const OV_ForeignKeyDef &key) const
    {
        return isCascading(m_onDelete ? key.onDelete() : key.onUpdate());
    }

    static QList<OV_ForeignKeyDef> keysOf(const QString &table)
    {
        return OV_TableDefRegistry::contains(table) ? OV_TableDefRegistry::value(table).foreignKeys()
                                                    : QList<OV_ForeignKeyDef>();
    }

    // The declared cascading keys lead from the table to the target (or it is the target).
    bool leadsBack(const QString &from, const QString &target) const
    {
        QSet<QString> seen;
        QStringList pending{from};
        while (!pending.isEmpty()) {
            const QString table = pending.takeLast();
            if (table == target)
                return true;
            // A cycle that does not pass through target would otherwise keep this loop running for
            // ever.
            if (seen.contains(table))
                continue;
            seen.insert(table);
            for (const OV_ForeignKeyDef &key : keysOf(table)) {
                if (cascades(key))
                    pending.append(key.referenceTable());
            }
        }
        return false;
    }

    // Every table from which an action cascades into the table.
    QSet<QString> sources(const QString &table)
    {
        const auto known = m_sources.constFind(table);
        if (known != m_sources.cend())
            return known.value();
        const QList<OV_ForeignKeyDef> keys = keysOf(table);
        const QList<bool> keep = kept(table, keys);
        QSet<QString> result;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (!keep.at(i))
                continue;
            result.insert(keys.at(i).referenceTable());
            result.unite(sources(keys.at(i).referenceTable()));
        }
        m_sources.insert(table, result);
        return result;
    }

    bool m_onDelete;
    QHash<QString, QSet<QString>> m_sources;
};

} // namespace

// The dialect is kept by reference and must outlive the builder; the definition and the names are
// copied.
OV_DdlBuilder::OV_DdlBuilder(const OV_TableDef &tableDef, const QString &tableName,
                             const QString &schema, const OV_SqlDialect &dialect)
    : m_tableDef(tableDef)
    , m_schema(schema)
    , m_tableName(tableName)
    , m_classSystem(!schema.isEmpty())
    , m_dialect(dialect)
{
    // m_classSystem was set from the schema argument, so a schema split off the name here does not
    // make a class-system table. Only the first dot counts: "a.b" gives schema "a" and table "b",
    // while a name that starts with a dot stays whole.
    const qsizetype dot = tableName.indexOf(QLatin1Char('.'));
    if (m_schema.isEmpty() && dot > 0) {
        m_schema = tableName.left(dot);
        m_tableName = tableName.mid(dot + 1);
    }
}

QString OV_DdlBuilder::sqlType(const OV_SqlField &column) const
{
    QString text = m_dialect.columnType(static_cast<QMetaType::Type>(column.metaType().id()),
                                        column.length());
    if (column.requiredStatus() == QSqlField::Required)
        text += QStringLiteral(" not null");
    return text + m_dialect.defaultClause(column.defaultValue());
}

OV_SqlDialect::ForeignKey OV_DdlBuilder::foreignKey(const OV_ForeignKeyDef &key)
{
    OV_SqlDialect::ForeignKey result;
    result.name = key.name;
    result.columns = key.fields();
    result.referenceTable = key.referenceTable();
    // Looked up per own column, so the two column lists pair up by position.
    for (const QString &column : key.fields())
        result.referenceColumns.append(key.referenceField(column));
    result.onDelete = key.onDelete();
    result.onUpdate = key.onUpdate();
    return result;
}

OV_SqlDialect::Table OV_DdlBuilder::table() const
{
    OV_SqlDialect::Table table;
    table.schema = m_schema;
    table.name = m_tableName;
    table.ifNotExists = m_classSystem;
    for (const OV_SqlField &key : std::as_const(m_tableDef.primaryKey()))
        table.keyColumns.append(key);
    for (const OV_SqlField &column : std::as_const(m_tableDef.fields()))
        table.columns.append(column);
    const QList<OV_ForeignKeyDef> keys = m_tableDef.foreignKeys();
    for (const OV_ForeignKeyDef &key : keys)
        table.foreignKeys.append(foreignKey(key));
    if (indexesInCreateTable()) {
        for (const OV_IndexDef &index : indexes())
            table.indexes.append({index.index(), index.isUnique()});
    }
    if (m_dialect.refusesMultipleCascadePaths()) {
        const QList<bool> deletes = CascadePaths(true).kept(m_tableName, keys);
        const QList<bool> updates = CascadePaths(false).kept(m_tableName, keys);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            OV_SqlDialect::ForeignKey &key = table.foreignKeys[i];
            // deletes is false for a key without a cascading action as well; without the
            // isCascading() test such a key's own action would be overwritten with NoAction.
            if (isCascading(key.onDelete) && !deletes.at(i))
                key.onDelete = OV_SqlDialect::NoAction;
            if (isCascading(key.onUpdate) && !updates.at(i))
                key.onUpdate = OV_SqlDialect::NoAction;
        }
    }
    return table;
}

QString OV_DdlBuilder::createTableSql() const
{
    return m_dialect.createTableSql(table());
}

QStringList OV_DdlBuilder::createIndexSql() const
{
    return indexesInCreateTable() ? QStringList() : addIndexSql();
}

bool OV_DdlBuilder::indexesInCreateTable() const
{
    // A class-system table is made only when missing: when another program
    // made it meanwhile, its indexes are still checked one by one.
    return m_dialect.indexesInCreateTable() && !m_classSystem;
}

QStringList OV_DdlBuilder::addIndexSql() const
{
    QStringList texts;
    for (const OV_IndexDef &index : indexes())
        texts.append(m_dialect.createIndexSql(m_schema, m_tableName, index.index(), index.isUnique()));
    return texts;
}

QList<OV_IndexDef> OV_DdlBuilder::indexes() const
{
    QList<OV_IndexDef> list = m_tableDef.indexList();
    if (m_dialect.indexesForeignKeys())
        return list;
    QList<QStringList> leading;
    QStringList keyColumns;
    for (const OV_SqlField &key : std::as_const(m_tableDef.primaryKey()))
        keyColumns.append(key.name());
    leading.append(keyColumns);
    for (const OV_IndexDef &index : std::as_const(list))
        leading.append(index.fieldNames());
    for (const OV_ForeignKeyDef &key : std::as_const(m_tableDef.foreignKeys())) {
        const QStringList columns = key.fields();
        if (columns.isEmpty())
            continue;
        const bool covered = std::any_of(leading.cbegin(), leading.cend(), [&](const QStringList &names) {
            // The foreign key's columns must come first in the list and in the same order: a
            // primary key (A, B) covers a foreign key on A, but not one on B or on (B, A).
            return names.mid(0, columns.size()) == columns;
        });
        if (covered)
            continue;
        list.append(OV_IndexDef(m_tableName + QLatin1Char('_') + columns.join(QLatin1Char('_')) + QStringLiteral("_fk_i"),
                                columns, false));
        // Keeps a later foreign key over the same columns, or over the first of them, from getting
        // another index.
        leading.append(columns);
    }
    return list;
}

OV_ForeignKeyDef OV_DdlBuilder::historyForeignKey(const OV_ForeignKeyDef &key,
                                                  const QString &tableName, int position)
{
    OV_ForeignKeyDef history;
    history.setReferenceFields(key.referenceFields());
    history.setFields(key.fields());
    // Puts ChangeId in front on both sides: a key on A becomes one on (ChangeId, A), so a history
    // row refers to a row of the same change.
    history.addReferenceFirst(changeIdColumn, changeIdColumn);
    history.setOnDelete(key.onDelete());
    history.setOnUpdate(key.onUpdate());
    history.setReferenceTable(key.referenceTable() + QStringLiteral("history"));
    // Built from the original key's columns, without ChangeId: table T, column A and position 2
    // give TA_fk_a2. The position keeps the names apart when two keys share their columns.
    history.name = tableName + key.fields().join(QString()) + QStringLiteral("_fk_a")
                   + QString::number(position);
    return history;
}

OV_TableDef OV_DdlBuilder::historyDefinition(const OV_TableDef &tableDef, const QString &tableName,
                                             bool createHistoryForeignKey)
{
    OV_TableDef history;
    history = tableDef;
    // The assignment may leave both definitions on shared data; detaching first keeps the changes
    // below out of tableDef.
    history.detach();
    history.setTableName(tableName + QStringLiteral("history"));
    history.setInsertFieldIdsCache({});
    for (int whereDefId : history.selectFieldIndexesCache().keys())
        history.clearSelectFieldIndexes(whereDefId);

    // Taken before ChangeId joins the primary key, so the _changes_idx index built from it below
    // covers the table's own key alone.
    const QList<OV_SqlField> keyColumns = history.primaryKey();
    history.setForeignKeys({});
    history.setIndexList({});
    clearAutoValue(history.primaryKey());
    clearAutoValue(history.fields());
    for (OV_SqlField &column : history.fieldsByName())
        column.setAutoValue(false);

    history.addFieldNoRebuild(changeDateColumn, changeDateFieldId, QMetaType::QDateTime, -1,
                              QVariant(), true);
    history.addPrimaryKeyField(changeIdColumn, changeIdFieldId, QMetaType::QUuid, -1, false, true);
    history.addWhere(changeIdColumn, changeWhereDefId, OV_WhereElement::Equal);

    QHash<int, QList<OV_SqlField>> selectLists = history.selectFieldsPerWhere();
    // Has to follow the adding of both columns, since history.field() looks them up.
    for (QList<OV_SqlField> &columns : selectLists)
        columns << history.field(changeDateColumn) << history.field(changeIdColumn);
    history.setSelectFieldsPerWhere(selectLists);

    QStringList indexColumns;
    for (const OV_SqlField &key : keyColumns) {
        if (!key.name().isEmpty())
            indexColumns.append(key.name());
    }
    history.addIndex(OV_IndexDef(tableName + QStringLiteral("_changes_idx"), indexColumns, false));
    // The rows of one change are read back by its id (update from history).
    history.addIndex(OV_IndexDef(tableName + QStringLiteral("_changeid_idx"), {changeIdColumn}, false));

    if (createHistoryForeignKey) {
        // Read from tableDef, as history's own list was emptied above. The position counts skipped
        // keys too: if the first of two keys is ignored, the other still gets position 2.
        const QList<OV_ForeignKeyDef> keys = tableDef.foreignKeys();
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (!keys.at(i).ignoreForHistoryTables())
                history.addForeignKey(historyForeignKey(keys.at(i), tableName, int(i + 1)));
        }
    }
    return history;
}
