#include "datadefadmin/OV_DataDefItemTreeModel.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

const QString OV_DataDefItemTreeModel::mimeType = QStringLiteral("OV_DataDefItems");

namespace {

quint64 dataDefTreeAddress(const void *pointer)
{
    return quint64(reinterpret_cast<quintptr>(pointer));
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
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << dataDefTreeAddress(this) << qint32(indexes.size());
    QList<quint64> addresses;
    for (const QModelIndex &index : indexes) {
        QList<OV_DataDefItemPtr> chain;
        OV_TreeItem *node = itemFor(index);
        addresses.append(dataDefTreeAddress(node));
        for (OV_TreeItem *up = node; up; up = up->parentItem()) {
            if (auto *item = dynamic_cast<OV_DataDefItem *>(up))
                chain.prepend(OV_DataDefItemPtr(item));
        }
        out << chain;
    }
    out << qint32(addresses.size());
    for (quint64 address : addresses)
        out << address;
    auto *mime = new QMimeData;
    mime->setData(mimeType, bytes);
    return mime;
}

bool OV_DataDefItemTreeModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                           int column, const QModelIndex &parent)
{
    Q_UNUSED(action);
    Q_UNUSED(column);
    if (!data || !data->hasFormat(mimeType) || !rootNode())
        return false;
    QDataStream in(data->data(mimeType));
    quint64 source = 0;
    qint32 count = 0;
    in >> source >> count;
    const bool fromHere = source == dataDefTreeAddress(this);
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QList<OV_DataDefItemPtr> chain;
        in >> chain;
        if (!fromHere && in.status() == QDataStream::Ok)
            mergeChain(chain);
    }
    if (fromHere && row >= 0) {
        qint32 nodes = 0;
        in >> nodes;
        QList<quint64> addresses;
        for (qint32 i = 0; i < nodes && in.status() == QDataStream::Ok; ++i) {
            quint64 address = 0;
            in >> address;
            if (in.status() == QDataStream::Ok)
                addresses.append(address);
        }
        moveNodes(addresses, row, parent);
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

OV_TreeItem *OV_DataDefItemTreeModel::nodeAtAddress(quint64 address) const
{
    // Addresses from a payload are only compared, never dereferenced.
    QList<OV_TreeItem *> pending{rootItem()};
    while (!pending.isEmpty()) {
        OV_TreeItem *node = pending.takeLast();
        if (!node)
            continue;
        if (dataDefTreeAddress(node) == address)
            return node;
        for (int row = 0; row < node->childCount(); ++row)
            pending.append(node->child(row));
    }
    return nullptr;
}

void OV_DataDefItemTreeModel::moveNodes(const QList<quint64> &addresses, int row, const QModelIndex &parent)
{
    OV_TreeItem *target = itemFor(parent);
    for (quint64 address : addresses) {
        OV_TreeItem *node = nodeAtAddress(address);
        if (!node || !node->parentItem() || node->parentItem() != target)
            continue;
        const int from = node->row();
        if (row == from || row == from + 1)
            continue;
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
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return OV_TreeItemModel::flags(index) | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}
