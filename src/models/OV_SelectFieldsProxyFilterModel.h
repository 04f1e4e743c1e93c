#pragma once

#include <QSortFilterProxyModel>

// The proxy of the field-selection views: the plain sort/filter proxy, kept as
// its own class so that views can be given one type.
class OV_SelectFieldsProxyFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit OV_SelectFieldsProxyFilterModel(QObject *parent = nullptr);
    ~OV_SelectFieldsProxyFilterModel() override;
};
