#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

#include <QStringList>
#include <QUuid>

// The changed articles (GTINs) a synchronisation run must fetch ("AssortmentSyncItems").
class OV_AssortmentSync_Items_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    explicit OV_AssortmentSync_Items_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_AssortmentSync_Items_Db_Object *instance();

    void defineTable() override;

    // One row per GTIN of the run (Done false, a new time-based Id), in one
    // transaction on this object's connection: all rows or none. An empty list
    // writes nothing and succeeds.
    bool insertItems(const QUuid &syncId, const QStringList &gtins);

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_AssortmentSync_Items_Db_Object; }
};
