#pragma once
// The table-definition tree in six columns: one row per table below an
// invisible root, with its groups and their entries below. Edits, inserts,
// removals and moves change the tables' definitions, which are what
// tableDefinitions() and document() give back.
//
// Drags carry a key of this process's drag table ("tabelDefItems"), which
// holds the dragged nodes; a payload of another process, with an unknown key
// or from another model is refused. A table dropped on another table takes
// its row; columns dropped (as a move) on a column or between the columns of
// their own group move there. Every other drop is refused. A move that was
// done answers false too, so the dragging view removes no rows.

#include "datadefadmin/OV_TableDefTreeItem.h"

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QStringList>

#include <memory>

class QMimeData;

class OV_TableDefTreeItemModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static const QString mimeType;

    explicit OV_TableDefTreeItemModel(QObject *parent = nullptr);
    ~OV_TableDefTreeItemModel() override;

    void setTableDefinitions(const QList<OV_TableDef> &defs);
    QList<OV_TableDef> tableDefinitions() const;
    // The tables of a "sqlTables" array; the refusals met while reading them.
    QStringList setDocument(const QJsonArray &tables);
    // The "sqlTables" array of the tree's tables, with the keys of each
    // loaded table that the tree does not show.
    QJsonArray document() const;

    OV_TableDefTreeItem *node(const QModelIndex &index) const;
    OV_TableDefTreeItem *rootNode() const { return m_root.get(); }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Below a columns group: new columns at row; below a foreign-keys group:
    // new keys at the end; elsewhere one new table at row.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    // Takes the rows' entries out of the definitions too.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    // One row moves within its parent.
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

private:
    struct DropPlan;
    DropPlan planDrop(const QMimeData *data, Qt::DropAction action, int row, const QModelIndex &parent) const;
    QModelIndex indexOf(OV_TableDefTreeItem *node) const;
    void rowChanged(const QModelIndex &index);

    std::unique_ptr<OV_TableDefTreeItem> m_root;
};
