/*
 * Shows data definitions as a tree below an "article" root and handles drags between and within
 * such trees. mimeData records the dragged rows in a process-wide table and writes the key, the
 * row count and the chains into the payload. dropMimeData looks the drag up and then takes one of
 * two paths: moveNodes reorders the recorded rows if this model is the source, mergeChain adds the
 * payload's chains if another model is.
 */
#include "datadefadmin/OV_DataDefItemTreeModel.h"

#include "core/OV_DragTable.h"

#include <QByteArray>
#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QUuid>

const QString OV_DataDefItemTreeModel::mimeType = QStringLiteral("OV_DataDefItems");

namespace {

// The dragged rows of the recent drags of this process. The indexes follow
// moves and turn invalid when their rows go.
struct DataDefDrag
{
    // Turns null when the source model is destroyed, so dropMimeData can refuse a drag that
    // outlived its tree.
    QPointer<const OV_DataDefItemTreeModel> model;
    QList<QPersistentModelIndex> nodes;
};

// One table serves all models of this class, so a drop also finds drags that started in another
// tree.
OV_DragTable<DataDefDrag> &dataDefDrags()
{
    static OV_DragTable<DataDefDrag> drags;
    return drags;
}

} // namespace

OV_DataDefItemTreeModel::OV_DataDefItemTreeModel(QObject *parent) : OV_TreeItemModel(parent)
{
    m_columnTable.insert(0, {OV_DataDefItem::FieldDescription});
    m_columnCount = 1;
    OV_DataDefItemPtr root(new OV_DataDefItem);
    root->setDataDef(QStringLiteral("article"));
    setRootItem(OV_TreeItemPtr(root.data()));
}

OV_DataDefItem *OV_DataDefItemTreeModel::rootNode() const
{
    return dynamic_cast<OV_DataDefItem *>(rootItem());
}

QStringList OV_DataDefItemTreeModel::mimeTypes() const
{
    return {mimeType};
}

QMimeData *OV_DataDefItemTreeModel::mimeData(const QModelIndexList &indexes) const
{
    DataDefDrag drag;
    drag.model = this;
    QByteArray chains;
    QDataStream chainOut(&chains, QIODevice::WriteOnly);
    for (const QModelIndex &index : indexes) {
        QList<OV_DataDefItemPtr> chain;
        OV_TreeItem *node = itemFor(index);
        drag.nodes.append(QPersistentModelIndex(index));
        // Climbs from the node itself to the root; prepending puts the root first, the order in
        // which mergeChain walks down.
        for (OV_TreeItem *up = node; up; up = up->parentItem()) {
            if (auto *item = dynamic_cast<OV_DataDefItem *>(up))
                chain.prepend(OV_DataDefItemPtr(item));
        }
        chainOut << chain;
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    dataDefDrags().remember(drag, out);
    out << qint32(indexes.size());
    // dropMimeData reads key, count and chains in that order, so the separately written chains may
    // only follow the other two.
    bytes.append(chains);
    auto *mime = new QMimeData;
    mime->setData(mimeType, bytes);
    return mime;
}

bool OV_DataDefItemTreeModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                           int column, const QModelIndex &parent)
{
    // The action plays no part: the source model alone decides between moving and merging.
    Q_UNUSED(action);
    Q_UNUSED(column);
    if (!data || !data->hasFormat(mimeType) || !rootNode())
        return false;
    // Only a drag of this process that is still known is taken: its nodes
    // come from the drag table, never from the payload.
    QDataStream in(data->data(mimeType));
    const DataDefDrag *drag = dataDefDrags().find(in);
    qint32 count = 0;
    in >> count;
    if (!drag || in.status() != QDataStream::Ok || !drag->model)
        return false;
    const bool fromHere = drag->model == this;
    if (!fromHere) {
        // All chains are read before the first is merged, so a payload that breaks off midway
        // leaves the tree unchanged.
        QList<QList<OV_DataDefItemPtr>> chains;
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            QList<OV_DataDefItemPtr> chain;
            in >> chain;
            if (in.status() == QDataStream::Ok)
                chains.append(chain);
        }
        if (in.status() != QDataStream::Ok)
            return false;
        for (const QList<OV_DataDefItemPtr> &chain : std::as_const(chains))
            mergeChain(chain);
    } else if (row >= 0) {
        QList<OV_TreeItem *> nodes;
        // Rows removed since the drag began have invalid indexes and are left out.
        for (const QPersistentModelIndex &index : drag->nodes) {
            if (index.isValid() && index.model() == this)
                nodes.append(itemFor(index));
        }
        moveNodes(nodes, row, parent);
    }
    return true;
}

void OV_DataDefItemTreeModel::mergeChain(const QList<OV_DataDefItemPtr> &chain)
{
    OV_DataDefItem *current = rootNode();
    QModelIndex currentIndex;
    for (int i = 0; i < chain.size(); ++i) {
        const OV_DataDefItemPtr &link = chain.at(i);
        // The other tree's root stands for this one.
        if (i == 0 && link->dataDefId() == QLatin1String("article"))
            continue;
        // Present nodes are only walked through. With "price" already below the root, the chain
        // article, price, currency adds just currency, and a second chain with the same start
        // reuses what the first one added.
        if (OV_DataDefItem *present = current->childByDataDefId(link->dataDefId())) {
            current = present;
        } else {
            const int position = current->childCount();
            beginInsertRows(currentIndex, position, position);
            current->appendChild(OV_TreeItemPtr(link.data()));
            endInsertRows();
            current = link.data();
        }
        currentIndex = indexForItem(current);
    }
}

void OV_DataDefItemTreeModel::moveNodes(const QList<OV_TreeItem *> &nodes, int row, const QModelIndex &parent)
{
    OV_TreeItem *target = itemFor(parent);
    for (OV_TreeItem *node : nodes) {
        if (!node || !node->parentItem() || node->parentItem() != target)
            continue;
        const int from = node->row();
        if (row == from || row == from + 1)
            continue;
        // beginMoveRows counts the destination with the node still in place, insertChild with it
        // already taken out. Moving A of A B C D to row 3 announces destination 3, then row drops
        // to 2 and the result is B C A D.
        const int destination = qBound(0, row, target->childCount());
        if (!beginMoveRows(parent, from, from, parent, destination))
            continue;
        OV_TreeItemPtr taken = target->takeChild(from);
        if (from < row)
            --row;
        target->insertChild(qMin(row, target->childCount()), taken);
        endMoveRows();
        // The next dragged node goes behind this one.
        ++row;
    }
}

Qt::DropActions OV_DataDefItemTreeModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions OV_DataDefItemTreeModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

Qt::ItemFlags OV_DataDefItemTreeModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the area outside the nodes and the gaps between top-level rows;
    // without this flag views would refuse drops there.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return OV_TreeItemModel::flags(index) | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}
