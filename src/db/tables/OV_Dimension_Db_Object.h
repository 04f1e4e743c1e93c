#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "Dimensions": the measurements of an article.
class OV_Dimension_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    // Where definition: the measurements of one article.
    enum Where { WhereArticle = 0 };

    explicit OV_Dimension_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_Dimension_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_Dimension_Db_Object; }
};
