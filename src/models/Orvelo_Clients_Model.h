#pragma once

#include "models/OV_ItemModel.h"
#include "core/items/Orvelo_Client.h"

#include <QHash>
#include <QString>

// The clients of the client dialogs: the selection flag as a check box, the
// name and the description; id, client id and logo as further columns.
class Orvelo_Clients_Model : public OV_ItemModel<Orvelo_Client>
{
public:
    explicit Orvelo_Clients_Model(QObject *parent = nullptr);

    // Header text per client field id, built on first use.
    static QHash<int, QString> headerTexts();
};
