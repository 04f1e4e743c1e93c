#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The publishing runs of an assortment to a channel ("PublishingActions"). Its definition is
// the declared table of the built-in data definitions, registered under the table name.
class OV_Publish_DB_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    explicit OV_Publish_DB_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_Publish_DB_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_Publish_DB_Object; }
};
