#pragma once

#include <QSortFilterProxyModel>

// The assortments without the article pool (GLN exactly "POOL"). The source
// must be an OV_AssortmentModel; without a source every row is accepted.
// A filter pattern, column or role set on the proxy has no effect.
class OV_AssortmentPublishProxyModel : public QSortFilterProxyModel
{
public:
    OV_AssortmentPublishProxyModel();
    ~OV_AssortmentPublishProxyModel() override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};
