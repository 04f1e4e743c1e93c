#include "models/OV_TreeItemModel.h"

#include "models/OV_ItemModelBase.h"

OV_TreeItemModel::OV_TreeItemModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

OV_TreeItemModel::~OV_TreeItemModel() = default;

OV_TreeItem *OV_TreeItemModel::itemFor(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<OV_TreeItem *>(index.internalPointer()) : m_root.data();
}

const QList<int> *OV_TreeItemModel::columnsOf(const OV_TreeItem *node) const
{
    const auto it = m_columnTable.constFind(node->dataDefNo());
    return it == m_columnTable.constEnd() ? nullptr : &it.value();
}

QModelIndex OV_TreeItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    OV_TreeItem *up = itemFor(parent);
    OV_TreeItem *node = up ? up->childAt(row) : nullptr;
    return node ? createIndex(row, column, node) : QModelIndex();
}

QModelIndex OV_TreeItemModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    OV_TreeItem *up = static_cast<OV_TreeItem *>(index.internalPointer())->parentItem();
    if (!up || !up->parentItem())
        return QModelIndex();
    return createIndex(up->row(), 0, up);
}

int OV_TreeItemModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const OV_TreeItem *node = itemFor(parent);
    return node ? node->childCount() : 0;
}

int OV_TreeItemModel::columnCount(const QModelIndex &) const
{
    return m_columnCount;
}

QVariant OV_TreeItemModel::data(const QModelIndex &index, int role) const
{
    const OV_TreeItem *node = index.isValid() ? itemFor(index) : nullptr;
    if (!node)
        return QVariant();
    if (role >= Qt::UserRole)
        return node->value(role);
    const QList<int> *fields = columnsOf(node);
    const int column = index.column();
    if (!fields || column >= fields->size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return node->value(fields->at(column));
    if (role == Qt::CheckStateRole && column == m_checkColumn)
        return node->value(fields->at(column)).toBool() ? int(Qt::Checked) : int(Qt::Unchecked);
    return QVariant();
}

bool OV_TreeItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    OV_TreeItem *node = index.isValid() ? itemFor(index) : nullptr;
    if (!node)
        return false;
    if (role >= Qt::UserRole) {
        if (!node->changeValue(role, value, true))
            return false;
        if (m_manualSave == 0) {
            // A new node is saved only once its view key is complete.
            if (node->state() == OrveloItem::StateNew && !OV_ItemModelBase::hasCompleteViewKey(*node))
                return false;
            saveItem(node);
        }
        Q_EMIT dataChanged(index, index);
        return true;
    }
    const QList<int> *fields = columnsOf(node);
    if (!fields || index.column() >= fields->size())
        return false;
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole)
        return false;
    const bool changed = node->changeValue(fields->at(index.column()), value, true);
    // Only a change is saved, and a new node only with a complete view key.
    if (changed && m_manualSave == 0
        && (node->state() != OrveloItem::StateNew || OV_ItemModelBase::hasCompleteViewKey(*node)))
        saveItem(node);
    Q_EMIT dataChanged(index, index);
    return changed;
}

QVariant OV_TreeItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const auto fields = m_columnTable.constFind(m_headerKey);
    if (fields == m_columnTable.constEnd() || section < 0 || orientation != Qt::Horizontal
        || role != Qt::DisplayRole || section >= fields->size())
        return QVariant();
    return m_headerTexts.value(fields->at(section), QStringLiteral(""));
}

Qt::ItemFlags OV_TreeItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = QAbstractItemModel::flags(index) | Qt::ItemIsDragEnabled;
    if (index.column() == m_checkColumn)
        result |= Qt::ItemIsEditable | Qt::ItemIsUserCheckable;
    return result;
}

bool OV_TreeItemModel::removeRows(int row, int count, const QModelIndex &parent)
{
    OV_TreeItem *up = itemFor(parent);
    if (count <= 0 || parent.column() >= 1 || !up || row < 0 || row + count > up->childCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        up->takeChild(row);
    endRemoveRows();
    return true;
}

bool OV_TreeItemModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                                const QModelIndex &destinationParent, int destinationChild)
{
    OV_TreeItem *from = itemFor(sourceParent);
    OV_TreeItem *to = itemFor(destinationParent);
    if (count != 1 || !from || !to || sourceRow < 0 || sourceRow >= from->childCount()
        || destinationChild < 0 || destinationChild > to->childCount())
        return false;
    // A node never moves below itself or its own descendants.
    for (const OV_TreeItem *up = to; up; up = up->parentItem()) {
        if (up == from->child(sourceRow))
            return false;
    }
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow, destinationParent, destinationChild))
        return false;
    OV_TreeItemPtr node = from->takeChild(sourceRow);
    // Within one parent the rows behind the taken one moved up by one.
    const int target = (from == to && destinationChild > sourceRow) ? destinationChild - 1 : destinationChild;
    to->insertChild(target, node);
    endMoveRows();
    return true;
}

void OV_TreeItemModel::setParentValue(const QVariant &value)
{
    m_parentValue = value;
}

void OV_TreeItemModel::setParentField(int fieldId)
{
    m_parentField = fieldId;
}

bool OV_TreeItemModel::saveItem(OV_TreeItem *)
{
    return false;
}

void OV_TreeItemModel::setRootItem(const OV_TreeItemPtr &item)
{
    beginResetModel();
    m_root = item;
    endResetModel();
}

QModelIndex OV_TreeItemModel::indexForItem(OV_TreeItem *item) const
{
    if (!item || !item->parentItem())
        return QModelIndex();
    return createIndex(item->row(), 0, item);
}

bool OV_TreeItemModel::insertItem(int row, const OV_TreeItemPtr &item, const QModelIndex &parent)
{
    OV_TreeItem *up = itemFor(parent);
    if (parent.column() >= 1 || !up || !item)
        return false;
    const int position = qBound(0, row, up->childCount());
    beginInsertRows(parent, position, position);
    up->insertChild(position, item);
    endInsertRows();
    return true;
}

bool OV_TreeItemModel::removeItem(int row, const QModelIndex &parent)
{
    return removeRows(row, 1, parent);
}
