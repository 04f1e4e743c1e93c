#pragma once

#include "core/items/Orvelo_Medien.h"
#include "models/OV_DynamicRowsModel.h"

Q_DECLARE_METATYPE(Orvelo_Medien *)

// The table of an article's media records. Columns by position: 0 the
// order (REIHENFOLGE; locked on the main image, a number another row has is
// refused), 1 the main-image check box (offered for KMZ pictures: column 2
// names the source "KMZ", column 4 a "JPG" or "PNG" file), 2 the source,
// 4 the file name. Choosing a main image (the check box, or the main-image
// field set by its id) clears the previous one and writes every changed row
// in one transaction.
class OV_MediaObjectModel : public OV_DynamicRowsModel<Orvelo_Medien>
{
public:
    enum Column { OrderColumn = 0, MainImageColumn = 1, SourceColumn = 2, FileColumn = 4 };
    enum Field { FieldOrder = 371, FieldMainImage = 380 };

    explicit OV_MediaObjectModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A new row is stored without an order (the main-image choice gives one).
    bool submitRow(int row) override;

    // Whether the row may be chosen as main image.
    bool offersMainImage(int row) const;
    // Whether setData with these arguments chooses the main image.
    static bool choosesMainImage(const QModelIndex &index, const QVariant &value, int role);

private:
    QString columnText(int row, int column) const;
    bool chooseMainImage(const QModelIndex &index);
};
