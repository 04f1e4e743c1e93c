#pragma once

#include "core/datadef/OV_DataDefItem.h"
#include "models/OV_TreeItemModel.h"

#include <QStringList>

class QMimeData;

// A tree of OV_DataDefItem nodes, one column (the description). Drags carry
// a key of this process's drag table, which holds the dragged rows, and the
// chain from the root to each dragged node ("OV_DataDefItems"); a payload of
// another process or with an unknown key is refused. A drop
// from another model merges the chains into this tree (missing nodes are
// appended, present ones reused); a drop between the rows of the same parent
// in this model moves the dragged nodes there. Drags only copy, so a view
// never removes the dragged rows of the source.
class OV_DataDefItemTreeModel : public OV_TreeItemModel
{
    Q_OBJECT
public:
    static const QString mimeType;

    // Root: a bare "article" node.
    explicit OV_DataDefItemTreeModel(QObject *parent = nullptr);

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    OV_DataDefItem *rootNode() const;

private:
    void mergeChain(const QList<OV_DataDefItemPtr> &chain);
    void moveNodes(const QList<OV_TreeItem *> &nodes, int row, const QModelIndex &parent);
};
