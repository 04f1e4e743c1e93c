#pragma once

#include "models/OV_ItemModel.h"
#include "core/items/Orvelo_Assortment.h"

#include <QHash>
#include <QString>
#include <QUuid>

// The list of assortments the main controller and several dialogs show and
// pick from.
class OV_AssortmentModel : public OV_ItemModel<Orvelo_Assortment>
{
public:
    explicit OV_AssortmentModel(QObject *parent = nullptr);

    // Assigns the first row with that id to *out (sharing its record);
    // false, and *out unchanged, when no row has it.
    bool findAssortment(const QUuid &id, Orvelo_Assortment *out) const;

    // Header text per assortment field id, built on first use.
    static QHash<int, QString> headerTexts();
};
