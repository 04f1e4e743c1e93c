#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The nodes of the group systems as plain items, for the XML export: where
// definition 0 reads the nodes of a group system whose deleted mark is not
// set at all. Callers construct and own their object and set its connection.
class OV_GroupSystemEntry_DB_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Where { WhereGroupSystemNotMarked = 0 };

    explicit OV_GroupSystemEntry_DB_Object(QObject *parent = nullptr);

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_GroupSystemEntry_DB_Object; }
};
