/*
 * Chooses the sort role before each sort: a first column with another beside it sorts by check
 * state, every other case by display text.
 */
#include "articletools/OV_MultivalentModel_Proxy.h"

OV_MultivalentModel_Proxy::OV_MultivalentModel_Proxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

OV_MultivalentModel_Proxy::~OV_MultivalentModel_Proxy() = default;

void OV_MultivalentModel_Proxy::sort(int column, Qt::SortOrder order)
{
    const bool byTick = sourceModel() && sourceModel()->columnCount() >= 2 && column == 0;
    setSortRole(byTick ? int(Qt::CheckStateRole) : int(Qt::DisplayRole));
    QSortFilterProxyModel::sort(column, order);
}
