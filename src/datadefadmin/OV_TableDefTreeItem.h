#pragma once
// A node of the table-definition tree: a table, one of its groups (columns,
// foreign keys, indexes, history update fields, select-where fields) or an
// entry of a group. All nodes of one table share the table's definition
// (handle copies), so an edit through any node changes what is saved. The
// index of an entry node is its position in the list its group shows and
// equals its row; -1 for table and group nodes.

#include "core/TreeItem.h"
#include "core/datadef/OV_TableDef.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

class OV_TableDefTreeItem : public TreeItem<OV_TableDefTreeItem>
{
public:
    // Node kinds; also the ids of value() and the keys of caption().
    enum Kind {
        Table = 356,
        Columns = 357,
        Column = 358,
        ColumnName = 359,
        ColumnType = 360,
        ColumnLength = 361,
        ColumnAuto = 362,
        SystemColumn = 363,
        ForeignKeys = 364,
        ForeignKey = 365,
        OnDelete = 366,
        OnUpdate = 367,
        KeyColumns = 368,
        ReferencedColumn = 369,
        KeyColumn = 370,
        ReferencedTable = 371,
        IgnoreOnHistory = 372,
        Indexes = 373,
        Index = 374,
        Unique = 375,
        IndexColumns = 376,
        IndexColumn = 377,
        HistoryFields = 378,
        HistoryField = 379,
        SelectWhereFields = 380,
        SelectWhereField = 381,
        KindRole = 382
    };

    OV_TableDefTreeItem();
    explicit OV_TableDefTreeItem(const OV_TableDef &def, int kind = Table, int index = -1);

    int kind() const { return m_kind; }
    int index() const { return m_index; }
    OV_TableDef tableDef() const { return m_def; }

    // The translated caption of a kind; empty for one without caption.
    static QString caption(int kind);

    QVariant value(int id) const override;
    QVariant data(int column, int role) const override;
    // Applies the edit to the definition; false when nothing was stored
    // (a cell that stores nothing, a refused name, a name taken).
    bool setData(int column, const QVariant &value, int role) override;
    // Whether setData stores something for the column.
    bool storesColumn(int column) const;

    void buildChildren();
    // The index of the nearest node of that kind, this node first; -1 when none.
    int ancestorIndex(int kind) const;
    void renumberChildren();
    // Moves a child and, below a group, the entry it shows; false when a
    // row lies outside the children.
    bool moveChild(int from, int to);
    // The row of the first table child of that name; -1 when none.
    int indexOfTable(const QString &name) const;
    bool insertFieldNode(int position, const OV_SqlField &column, int fieldId);
    // Removes the entry the node shows from the definition (a table node
    // leaves its list with the node); the caller takes the node out.
    void removeEntry();
    void appendTables(const QList<OV_TableDef> &defs);
    QList<OV_TableDef> tableDefinitions() const;

    // The keys of the table's document that the tree does not show; written
    // back with the definition.
    QJsonObject keptKeys() const { return m_kept; }
    void setKeptKeys(const QJsonObject &kept) { m_kept = kept; }

private:
    // The entry position an id reads: the parent's index for the column
    // values of a column's children, else the node's own.
    int columnPosition(int id) const;
    OV_ForeignKeyDef *key() const;
    OV_IndexDef *indexDef() const;
    // The list of names a group of names shows (index columns, history and
    // select-where fields); null for other groups.
    QStringList *nameList() const;
    bool setColumn(int column, const QVariant &value);
    bool setForeignKey(int column, const QVariant &value);
    bool setKeyColumn(int column, const QVariant &value);
    void removeColumn(int position);

    OV_TableDef m_def;
    int m_kind = Table;
    int m_index = -1;
    QJsonObject m_kept;
};
