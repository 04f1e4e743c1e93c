#pragma once

#include "core/items/OV_RefArticle.h"
#include "db/Orvelo_DB_Object.h"

// Product references: an article and its base article ("RefArticle").
class Orvelo_RefArtikel_Db_Object : public Orvelo_DB_Object<OV_RefArticle>
{
public:
    explicit Orvelo_RefArtikel_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static Orvelo_RefArtikel_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new Orvelo_RefArtikel_Db_Object; }
};
