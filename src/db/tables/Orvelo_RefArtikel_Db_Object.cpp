/*
 * Describes the table "RefArticle", which links an article to a base article, to the database
 * layer. Both ids form the key, so an article may have several base articles but each pair only
 * once.
 */
#include "db/tables/Orvelo_RefArtikel_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

Orvelo_RefArtikel_Db_Object::Orvelo_RefArtikel_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OV_RefArticle>(parent)
{
    setTableName(QStringLiteral("RefArticle"));
}

Orvelo_RefArtikel_Db_Object *Orvelo_RefArtikel_Db_Object::instance()
{
    static Orvelo_RefArtikel_Db_Object *object = new Orvelo_RefArtikel_Db_Object;
    return object;
}

void Orvelo_RefArtikel_Db_Object::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 356, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("BaseArticleId"), 357, QMetaType::QUuid);
    // Names ArticleId alone although the key has two columns, so it matches all references of the
    // article.
    def.addUpdateWhere(QStringLiteral("ArticleId"), -1);
    // Only ArticleId gets a foreign key here; BaseArticleId is declared without one.
    addCascadeKey(def, QStringLiteral("ArticleId"), QStringLiteral("Article"),
                  QStringLiteral("ArticleId_fk_2"));
}
