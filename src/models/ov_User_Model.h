#pragma once

#include "core/items/OV_UserDefinition.h"
#include "models/OV_ItemModel.h"

#include <QHash>
#include <QString>

// The users by user name; name, family name, password and id as further
// columns (1 to 4).
class ov_User_Model : public OV_ItemModel<OV_UserDefinition>
{
public:
    ov_User_Model();

    // Header text per user field id, built on first use.
    static QHash<int, QString> headerTexts();
};
