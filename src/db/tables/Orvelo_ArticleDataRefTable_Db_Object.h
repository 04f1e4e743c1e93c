#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table ArticleRef (the article table name followed by "Ref"): per article
// and key one value column for each data type the article table uses, named
// after the type. No rows are read or written through it.
class Orvelo_ArticleDataRefTable_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    // The value columns: for each type among the article columns, the first
    // column of that type with the greatest length, renamed to the type name.
    static QList<OV_SqlField> valueColumns(const QList<OV_SqlField> &articleColumns);

    explicit Orvelo_ArticleDataRefTable_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static Orvelo_ArticleDataRefTable_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new Orvelo_ArticleDataRefTable_Db_Object; }
};
