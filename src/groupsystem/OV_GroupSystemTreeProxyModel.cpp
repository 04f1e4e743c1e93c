/*
 * Orders the rows of a group-system tree by the number in their displayed text, and gives a second
 * proxy that hands data and sort requests to its source.
 */
#include "groupsystem/OV_GroupSystemTreeProxyModel.h"

bool OV_GroupSystemTreeProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!left.isValid() || !right.isValid())
        return false;
    bool leftNumber = false;
    bool rightNumber = false;
    const int l = sourceModel()->data(left, Qt::DisplayRole).toString().toInt(&leftNumber);
    const int r = sourceModel()->data(right, Qt::DisplayRole).toString().toInt(&rightNumber);
    // "9" comes before "10", unlike in a text comparison; "a" is less than nothing and nothing is
    // less than it.
    return leftNumber && rightNumber && l < r;
}

QVariant OV_GroupSystemTreeModel_Proxy::data(const QModelIndex &index, int role) const
{
    return sourceModel() ? sourceModel()->data(mapToSource(index), role) : QVariant();
}

void OV_GroupSystemTreeModel_Proxy::sort(int column, Qt::SortOrder order)
{
    if (sourceModel())
        sourceModel()->sort(column, order);
    QSortFilterProxyModel::sort(column, order);
}
