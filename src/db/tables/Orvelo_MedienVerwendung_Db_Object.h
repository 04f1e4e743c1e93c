#pragma once

#include "core/items/Orvelo_Medienverwendung.h"
#include "db/Orvelo_DB_Object.h"

// The table "MedienVerwendung": the usages of a media row. Without a where
// definition a SELECT reads the usages of one media row.
class Orvelo_MedienVerwendung_Db_Object : public Orvelo_DB_Object<Orvelo_Medienverwendung>
{
public:

    explicit Orvelo_MedienVerwendung_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static Orvelo_MedienVerwendung_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new Orvelo_MedienVerwendung_Db_Object; }
};
