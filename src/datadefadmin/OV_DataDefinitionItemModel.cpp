#include "datadefadmin/OV_DataDefinitionItemModel.h"

#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"

OV_DataDefinitionItemModel::OV_DataDefinitionItemModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_columnFields{OV_DataDefinitionItem::FieldDisplayName, OV_DataDefinitionItem::FieldName,
                     OV_DataDefinitionItem::FieldListSeparator, OV_DataDefinitionItem::FieldConstValue,
                     OV_DataDefinitionItem::FieldSequence}
{
}

void OV_DataDefinitionItemModel::setRootItem(OV_DataDefinitionItem *item)
{
    beginResetModel();
    m_top = item;
    endResetModel();
}

OV_DataDefinitionItem *OV_DataDefinitionItemModel::item(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<OV_DataDefinitionItem *>(index.internalPointer()) : nullptr;
}

QModelIndex OV_DataDefinitionItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    if (!parent.isValid())
        return createIndex(row, column, m_top);
    OV_DataDefinitionItem *child = item(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex OV_DataDefinitionItemModel::parent(const QModelIndex &index) const
{
    OV_DataDefinitionItem *node = item(index);
    if (!node || node == m_top)
        return QModelIndex();
    OV_DataDefinitionItem *up = node->parent();
    if (!up)
        return QModelIndex();
    return createIndex(up == m_top ? 0 : up->row(), 0, up);
}

int OV_DataDefinitionItemModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return m_top ? 1 : 0;
    return item(parent)->childCount();
}

int OV_DataDefinitionItemModel::columnCount(const QModelIndex &) const
{
    return int(m_columnFields.size());
}

QVariant OV_DataDefinitionItemModel::data(const QModelIndex &index, int role) const
{
    const OV_DataDefinitionItem *node = item(index);
    if (!node)
        return QVariant();
    if (role >= Qt::UserRole)
        return node->fieldData(role);
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.column() < m_columnFields.size())
        return node->fieldData(m_columnFields.at(index.column()));
    return QVariant();
}

QVariant OV_DataDefinitionItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("Name");
    case 1:
        return tr("Id");
    case 2:
        return tr("List separator");
    case 3:
        return tr("Constant value");
    case 4:
        return tr("Sequence");
    default:
        return QVariant();
    }
}

OV_DataDefinitionItemSortFilterProxyModel::OV_DataDefinitionItemSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setRecursiveFilteringEnabled(true);
}

namespace {

OV_DataDefinitionItemSortFilterProxyModel *installedDataDefinitionProxy = nullptr;

} // namespace

OV_DataDefinitionItemSortFilterProxyModel *OV_DataDefinitionItemSortFilterProxyModel::instance()
{
    if (installedDataDefinitionProxy)
        return installedDataDefinitionProxy;
    static OV_DataDefinitionItemSortFilterProxyModel *proxy = [] {
        auto *made = new OV_DataDefinitionItemSortFilterProxyModel;
        auto *source = new OV_DataDefinitionItemModel(made);
        source->setRootItem(OV_DataDefinitionRegistry::instance()->articleDefinitionItem());
        made->setSourceModel(source);
        return made;
    }();
    return proxy;
}

void OV_DataDefinitionItemSortFilterProxyModel::setInstance(OV_DataDefinitionItemSortFilterProxyModel *proxy)
{
    installedDataDefinitionProxy = proxy;
}

void OV_DataDefinitionItemSortFilterProxyModel::setFilterPattern(const QString &pattern)
{
    m_pattern = pattern;
    invalidateFilter();
}

bool OV_DataDefinitionItemSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_pattern.isEmpty())
        return true;
    for (int column : {0, 1}) {
        const QModelIndex cell = sourceModel()->index(sourceRow, column, sourceParent);
        if (cell.data().toString().contains(m_pattern, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
