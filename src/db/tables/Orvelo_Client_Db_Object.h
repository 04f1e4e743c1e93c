#pragma once

#include "core/items/Orvelo_Client.h"
#include "db/Orvelo_DB_Object.h"

// The table "Clients": one row per client (tenant) of the database. The
// client secret and the refresh token are stored as their writers hand them
// over: nothing enciphers them yet. Their columns are masked in error texts.
class Orvelo_Client_Db_Object : public Orvelo_DB_Object<Orvelo_Client>
{
public:
    // Where definitions: by row id, by client code.
    enum Where { ById = 0, ByClientCode = 1 };

    explicit Orvelo_Client_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static Orvelo_Client_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new Orvelo_Client_Db_Object; }
};
