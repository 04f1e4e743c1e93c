#pragma once

#include "models/OV_ItemModel.h"

#include <QSortFilterProxyModel>

// The classes of one class system (rows of "sys_class_system_classes"):
// column 0 the class code (field 10310), column 1 the class name, also under
// role 356 (the translation when the row has one, else the name).
class OV_ClassifiationClassesModel : public OV_ItemModel<OrveloItem>
{
    Q_OBJECT
public:
    enum Field { FieldClassCode = 10310, FieldName = 10312, FieldClassName = 356 };

    explicit OV_ClassifiationClassesModel(QObject *parent = nullptr);
    ~OV_ClassifiationClassesModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The shown name of a class row.
    static QString className(const OrveloItem &row);
};

// Sorts and filters a classes model for the class pickers (case-insensitive).
class OV_ClassifiationClassesModel_Proxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit OV_ClassifiationClassesModel_Proxy(QObject *parent = nullptr);
    ~OV_ClassifiationClassesModel_Proxy() override;
};
