#pragma once

#include "core/items/Orvelo_UserGroup.h"
#include "models/OV_ItemModel.h"

#include <QHash>
#include <QString>

// The user groups with the membership flag as a check box and the name; the
// description and id as further columns.
class Orvelo_UserGroup_Model : public OV_ItemModel<Orvelo_UserGroup>
{
public:
    explicit Orvelo_UserGroup_Model(QObject *parent = nullptr);

    // Header text per group field id, built on first use.
    static QHash<int, QString> headerTexts();
};
