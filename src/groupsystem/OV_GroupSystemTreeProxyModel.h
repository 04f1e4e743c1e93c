#pragma once

#include <QSortFilterProxyModel>

// Sorts the group-system tree numerically: a row is less than another only
// when both Display values are whole numbers and its value is smaller, so
// rows without a number keep their source order.
class OV_GroupSystemTreeProxyModel : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

// The group-map editor's pass-through proxy over the tree model; sort asks
// the source to sort first.
class OV_GroupSystemTreeModel_Proxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
};
