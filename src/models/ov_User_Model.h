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

// The users with user name, password, first name, family name and nickname
// as columns; no header texts, no check column. (Kept in this file: its name
// differs from the one above only in case.)
class OV_User_Model : public OV_ItemModel<OV_UserDefinition>
{
public:
    OV_User_Model();
};
