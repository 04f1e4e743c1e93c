#pragma once

#include "core/items/OV_ScopeDefinition.h"
#include "models/OV_ItemModel.h"

#include <QHash>
#include <QString>

// The scopes with the assignment flag as a check box and the name; id and
// description as further columns.
class OV_ScopeLV_Model : public OV_ItemModel<OV_ScopeDefinition>
{
public:
    explicit OV_ScopeLV_Model(QObject *parent = nullptr);

    // Header text per scope field id, built on first use.
    static QHash<int, QString> headerTexts();
};
