#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The publish state of each article per channel and assortment ("ArticlePublishState").
class OV_ArticlePublishState_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    explicit OV_ArticlePublishState_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_ArticlePublishState_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ArticlePublishState_Db_Object; }
};
