#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "ArticleXAssortment": which article belongs to which assortment.
class OV_ArticleXAssortment_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:

    explicit OV_ArticleXAssortment_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ArticleXAssortment_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ArticleXAssortment_Db_Object; }
};
