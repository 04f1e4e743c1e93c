#pragma once

#include "core/items/Orvelo_Mediengueltigkeit.h"
#include "db/Orvelo_DB_Object.h"

// The table "MedienValidCountries": the validity areas of a media row. Only
// the schema creator uses it; no rows pass through it.
class Orvelo_Medien_ValidCountries_Db_Object : public Orvelo_DB_Object<Orvelo_Mediengueltigkeit>
{
public:

    explicit Orvelo_Medien_ValidCountries_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static Orvelo_Medien_ValidCountries_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new Orvelo_Medien_ValidCountries_Db_Object; }
};
