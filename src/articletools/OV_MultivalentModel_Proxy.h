#pragma once
// Sorting of the multivalent-values table: the "Checked" column by its
// tick, any other column by its text.

#include <QSortFilterProxyModel>

class OV_MultivalentModel_Proxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit OV_MultivalentModel_Proxy(QObject *parent = nullptr);
    ~OV_MultivalentModel_Proxy() override;

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
};
