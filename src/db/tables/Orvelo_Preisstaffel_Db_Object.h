#pragma once

#include "core/items/Orvelo_Preisstaffel.h"
#include "db/Orvelo_DB_Object.h"

// The table "PriceStaffel": the price scales of a price. Without a where
// definition a SELECT reads the rows of one price (article, price sequence,
// price type).
class Orvelo_Preisstaffel_Db_Object : public Orvelo_DB_Object<Orvelo_Preisstaffel>
{
public:
    // Where definition: the rows of one article and price sequence.
    enum Where { WhereArticlePriceSeq = 1 };

    explicit Orvelo_Preisstaffel_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static Orvelo_Preisstaffel_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new Orvelo_Preisstaffel_Db_Object; }
};
