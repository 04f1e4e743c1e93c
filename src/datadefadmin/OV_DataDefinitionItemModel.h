#pragma once

#include "core/items/ORVMapEntry.h"

#include <QAbstractItemModel>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>

class OV_DataDefinitionItem;

// The tree of a data definition (by default the registry's "article") as
// one top row with its fields and detail definitions below. Columns: display
// name (363), id (356), list separator (371), constant value (365) and
// sequence (366); roles from 256 up read the item's field of that id.
// Import column and constant rows ("ovColumnDef", "ovConstDef", drags of
// this process only) dropped on a field or definition below the top row
// map it to that row's source.
class OV_DataDefinitionItemModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit OV_DataDefinitionItemModel(QObject *parent = nullptr);
    // The tree is not owned.
    void setRootItem(OV_DataDefinitionItem *item);
    OV_DataDefinitionItem *item(const QModelIndex &index) const;
    QList<int> columnFields() const { return m_columnFields; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Roles from 256 up and the visible columns write the item's field; a
    // list separator longer than one character is refused.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    // The first dropped row feeds the node of parent; a row feeds one node
    // at most, so the nodes it fed before are cleared.
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    QModelIndex indexOfItem(OV_DataDefinitionItem *node) const;
    // The mapped branches below the top row, grouped by definition.
    QList<ORVMapEntry> mappingEntries() const;
    // Clears every node fed by the column or constant id.
    void clearColumnMapping(const QUuid &importColumnId);
    // Puts the node under parent at row (the parent files and renumbers it).
    void insertItem(OV_DataDefinitionItem *parent, int row, OV_DataDefinitionItem *node);
    // Takes the node out of its parent; the caller owns it then. Null for
    // the top row or a node without parent.
    OV_DataDefinitionItem *takeItem(OV_DataDefinitionItem *node);

Q_SIGNALS:
    // After a drop: first, when the node was fed by another row, an entry
    // with only that row's column and id; then the node's new entry.
    void columnMapped(const ORVMapEntry &mapEntry);

private:
    void announceChanged(OV_DataDefinitionItem *node);

    OV_DataDefinitionItem *m_top = nullptr;
    QList<int> m_columnFields;
};

// Sorts the data-definition tree and filters it on a text: a row shows when
// its display name or id contains the text (any case), with its ancestors.
class OV_DataDefinitionItemSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit OV_DataDefinitionItemSortFilterProxyModel(QObject *parent = nullptr);

    // The application's one proxy over the registry's "article" tree: the one
    // given to setInstance, else one made on first use (main thread). Its
    // filter is shared by everything showing it.
    static OV_DataDefinitionItemSortFilterProxyModel *instance();
    // The owner keeps the proxy alive while it is the instance; null drops it.
    static void setInstance(OV_DataDefinitionItemSortFilterProxyModel *proxy);

    void setFilterPattern(const QString &pattern);
    QString filterPattern() const { return m_pattern; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_pattern;
};
