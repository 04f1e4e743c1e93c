#pragma once
// The assortments the expert search offers for leaving articles out: every
// assortment of the source list but the article pool and the assortment the
// main window shows.

#include <QSortFilterProxyModel>
#include <QUuid>

class OV_AssortmentProxyModelExpertSearch : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    // Sorted on column 1, ascending.
    OV_AssortmentProxyModelExpertSearch();
    ~OV_AssortmentProxyModelExpertSearch() override;

    // The shown assortment; no filter run.
    void setExcludedAssortmentId(const QUuid &id) { m_excludedAssortmentId = id; }
    QUuid excludedAssortmentId() const { return m_excludedAssortmentId; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QUuid m_excludedAssortmentId;
};
