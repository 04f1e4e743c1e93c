#pragma once

#include "core/items/OrveloItem.h"
#include "models/OV_TreeItemModel.h"

#include <QList>

// The tree model over an item's detail list. The owner hands the list in
// through setItems and reads it back, with the edits made in the tree,
// through items. The column list sets the column count. The base shows the
// list flat, one top-level node per item; subclasses build their own tree.
class OV_DynamicTreeModel : public OV_TreeItemModel
{
    Q_OBJECT
public:
    OV_DynamicTreeModel();
    ~OV_DynamicTreeModel() override;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;

    // Replaces the shown items within a model reset.
    virtual void setItems(const QList<OrveloItem> &items);
    // Copies of the shown items, in row order.
    virtual QList<OrveloItem> items() const;

    QList<int> columns() const { return m_columns; }
    // Replaces the column list within a model reset.
    void setColumns(const QList<int> &columns);

protected:
    QList<int> m_columns;
};
