#pragma once

#include "core/items/OV_Price.h"
#include "db/Orvelo_DB_Object.h"

// The table "Prices": the prices of articles. Articles are addressed by id, or
// by EAN and assortment through a subselect (where definitions 2 and 3).
class Orvelo_Price_Db_Object : public Orvelo_DB_Object<OV_Price>
{
public:
    // Where definitions: prices of one article; the insert column list with the
    // article looked up by EAN and assortment; the prices of such an
    // article; the prices of one price sequence.
    enum Where { WhereArticle = 1, WhereInsertByEan = 2, WhereArticleByEan = 3, WhereSequence = 4 };
    // Fields the article-by-EAN expression binds: the EAN, then the assortment.
    enum EanField { FieldEan = 10307, FieldAssortmentId = 10308 };
    static const QString articleByEanSql;

    explicit Orvelo_Price_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static Orvelo_Price_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new Orvelo_Price_Db_Object; }

private:
    static void defineColumnsAndKeys(OV_TableDef &def);
    // Copies the column descriptors made by defineColumnsAndKeys.
    static void defineInsertByEan(OV_TableDef &def);
};
