#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The flags set on each article ("ArticleXFlag").
class OV_ArticleXFlags_DB_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field { FieldArticleId = 10306, FieldFlagId = 10307 };
    // Where definitions: by article, by flag.
    enum Where { ByArticle = 0, ByFlag = 1 };

    explicit OV_ArticleXFlags_DB_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_ArticleXFlags_DB_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ArticleXFlags_DB_Object; }
};
