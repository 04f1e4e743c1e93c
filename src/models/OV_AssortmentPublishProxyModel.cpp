/*
 * Leaves the pool out of a list of assortments by comparing each row's GLN with the pool code.
 */
#include "models/OV_AssortmentPublishProxyModel.h"

#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "models/OV_ItemModel.h"

OV_AssortmentPublishProxyModel::OV_AssortmentPublishProxyModel() = default;
OV_AssortmentPublishProxyModel::~OV_AssortmentPublishProxyModel() = default;

bool OV_AssortmentPublishProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // Reads the typed rows directly instead of going through roles; a source of another type
    // passes every row.
    const auto *assortments = dynamic_cast<const OV_ItemModel<Orvelo_Assortment> *>(sourceModel());
    if (!assortments)
        return true;
    if (sourceRow < 0 || sourceRow >= assortments->rows.size())
        return false;
    return assortments->rows.at(sourceRow).gln() != Orvelo_Assortment_Db_Object::poolAssortmentCode();
}
