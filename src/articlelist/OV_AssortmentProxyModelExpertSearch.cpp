/*
 * Narrows and sorts an assortment list, testing each row on the model's own assortment objects
 * instead of on item data.
 */
#include "articlelist/OV_AssortmentProxyModelExpertSearch.h"

#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "models/OV_AssortmentModel.h"

OV_AssortmentProxyModelExpertSearch::OV_AssortmentProxyModelExpertSearch()
{
    // The proxy keeps this column, so a source model set later is sorted as well.
    sort(1, Qt::AscendingOrder);
}

OV_AssortmentProxyModelExpertSearch::~OV_AssortmentProxyModelExpertSearch() = default;

bool OV_AssortmentProxyModelExpertSearch::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const auto *assortments = dynamic_cast<const OV_AssortmentModel *>(sourceModel());
    // A source of another type shows no rows, since they cannot be tested.
    if (!assortments)
        return sourceModel() == nullptr;
    if (sourceRow < 0 || sourceRow >= assortments->rows.size())
        return false;
    const Orvelo_Assortment &assortment = assortments->rows.at(sourceRow);
    return assortment.gln() != Orvelo_Assortment_Db_Object::poolAssortmentCode()
           && assortment.id() != m_excludedAssortmentId;
}
