#pragma once

#include "core/items/Orvelo_MedienSprache.h"
#include "db/Orvelo_DB_Object.h"

// The table "MedienSprache": the languages of a media row. Without a where
// definition a SELECT reads the language rows of all media of an article.
class Orvelo_MedienSprache_DB_Object : public Orvelo_DB_Object<Orvelo_MedienSprache>
{
public:

    explicit Orvelo_MedienSprache_DB_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static Orvelo_MedienSprache_DB_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new Orvelo_MedienSprache_DB_Object; }
};
