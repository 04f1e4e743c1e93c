#pragma once

#include "core/datadef/OV_WhereSearch.h"
#include "core/items/OV_ArticleListItem.h"
#include "db/Orvelo_DB_Object.h"

#include <QStringList>

// The article lists' view of the table "Article": a few fixed article
// columns, or columns chosen at run time, with the columns of joined tables.
// Its definition is registered as "ArticleList", apart from the article
// table's own, and shared by every object of this class.
class OV_ArticleList_Db_Object : public Orvelo_DB_Object<OV_ArticleListItem>
{
public:
    enum Where {
        WhereById = 1000,
        WhereAllIds = 1002,
        WhereAssortment = 1003,
        WhereIds = 1004,
        WhereBaseArticles = 1005,
        WhereLinkedAssortment = 1006,
        // Articles whose outer-packaging EAN is in the values.
        WherePackagesOfEans = 1007
    };

    explicit OV_ArticleList_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_ArticleList_Db_Object *instance();

    void defineTable() override;

    // The given article columns, in order, become the select list of the
    // run-time where definitions (1003 to 1007); names that are no article
    // column are skipped. Field ids follow the article table's definition.
    void setFieldList(const QStringList &fieldNames);
    // The run-time where definitions (1003 to 1007) take this search.
    void setSearchDef(const OV_WhereSearch &search);
    // The number of article rows of an assortment; -1 when the query fails.
    int assortmentRowCount(const QUuid &assortmentId);

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ArticleList_Db_Object; }
};
