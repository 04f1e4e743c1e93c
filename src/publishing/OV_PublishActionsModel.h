#pragma once
// The publishing actions of one assortment and channel ("PublishingActions"
// rows) in fixed columns. Only "State" can be edited; the three upload
// flags show as check boxes that cannot be clicked. The last column is
// empty (the dialog draws its history button there).

#include "models/OV_ItemModel.h"

#include <QStringList>

class OV_PublishActionsModel : public OV_ItemModel<OrveloItem>
{
    Q_OBJECT
public:
    enum Column {
        ColId = 0,
        ColDate = 1,
        ColState = 2,
        ColConfirmationDate = 3,
        ColDelta = 4,
        ColArticleUpload = 5,
        ColArticleCount = 6,
        ColInvalidArticleCount = 7,
        ColMediaUpload = 8,
        ColMediaCount = 9,
        ColPublishCounter = 10,
        ColButton = 11,
        ColumnCount = 12
    };

    explicit OV_PublishActionsModel(QObject *parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The field id of a column's column name; -1 for the button column and
    // for names the definition lacks.
    int fieldOf(int column) const;
    // The column names of columns 0 to 10.
    static QStringList columnNames();
};
