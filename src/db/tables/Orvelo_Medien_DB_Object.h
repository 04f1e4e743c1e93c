#pragma once

#include "core/items/Orvelo_Medien.h"
#include "db/Orvelo_DB_Object.h"

// The media of the articles ("Medien"): one row per picture, document or
// video of an article, keyed by the article and a sequence number. Where
// definitions join the articles of an assortment, their base articles and
// the media publish state per channel, and address an article by its EAN
// and assortment.
class Orvelo_Medien_DB_Object : public Orvelo_DB_Object<Orvelo_Medien>
{
public:
    // Field ids bound for the article subselect: the EAN, then the assortment.
    enum EanKey { FieldEan = 389, FieldAssortmentId = 390 };
    enum Where {
        WhereArticle = 1,
        WhereArticleKey = 2,
        WhereByEan = 3,
        WhereInsertByEan = 4,
        WhereAssortment = 5,
        WhereArticleAndKind = 6,
        WhereBaseArticles = 7,
        WhereChangedForChannel = 8,
        WhereBaseChangedForChannel = 9,
        WhereKind = 10,
        WhereGs1File = 11,
        WhereMainImage = 12
    };
    // "(SELECT id FROM Article WHERE EAN=? AND AssortmentId= ?)"
    static const QString articleByEan;

    explicit Orvelo_Medien_DB_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static Orvelo_Medien_DB_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new Orvelo_Medien_DB_Object; }

private:
    void defineColumns();
    void defineWheres();
    void defineJoins();
    void defineInsertByEan();
};
