/*
 * Wraps a flat item list into one level of tree nodes under a root and unwraps it again, so that
 * items reads from the same nodes the tree shows.
 */
#include "models/OV_DynamicTreeModel.h"

OV_DynamicTreeModel::OV_DynamicTreeModel()
    : OV_TreeItemModel(nullptr)
{
}

OV_DynamicTreeModel::~OV_DynamicTreeModel() = default;

int OV_DynamicTreeModel::columnCount(const QModelIndex &) const
{
    return int(m_columns.size());
}

void OV_DynamicTreeModel::setColumns(const QList<int> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void OV_DynamicTreeModel::setItems(const QList<OrveloItem> &items)
{
    OV_TreeItemPtr root(new OV_TreeItem);
    for (const OrveloItem &item : items) {
        OV_TreeItemPtr node(new OV_TreeItem);
        // Assigns only the OrveloItem part of the node, so the tree links the node was constructed
        // with stay as they are.
        static_cast<OrveloItem &>(*node) = item;
        root->appendChild(node);
    }
    setRootItem(root);
}

QList<OrveloItem> OV_DynamicTreeModel::items() const
{
    QList<OrveloItem> result;
    const OV_TreeItem *root = rootItem();
    // Without a root the answer is an empty list.
    if (!root)
        return result;
    result.reserve(root->childCount());
    for (int row = 0; row < root->childCount(); ++row)
        result.append(static_cast<const OrveloItem &>(*root->child(row)));
    return result;
}
