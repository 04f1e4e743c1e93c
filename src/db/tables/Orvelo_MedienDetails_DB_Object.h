#pragma once

#include "core/items/Orvelo_MedienDetails.h"
#include "db/Orvelo_DB_Object.h"

// The table "MedienDetails": key/value details of a media row.
class Orvelo_MedienDetails_DB_Object : public Orvelo_DB_Object<Orvelo_MedienDetails>
{
public:
    // Where definition: the details of one media row.
    enum Where { WhereMedia = 0 };

    explicit Orvelo_MedienDetails_DB_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static Orvelo_MedienDetails_DB_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new Orvelo_MedienDetails_DB_Object; }
};
