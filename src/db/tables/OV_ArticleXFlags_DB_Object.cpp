/*
 * Declares the link table "ArticleXFlag", whose rows consist of nothing but their key, an article
 * and a flag. Its filters find links from either side or one exact pair.
 */
#include "db/tables/OV_ArticleXFlags_DB_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_ArticleXFlags_DB_Object::OV_ArticleXFlags_DB_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("ArticleXFlag"));
}

OV_ArticleXFlags_DB_Object *OV_ArticleXFlags_DB_Object::instance()
{
    static OV_ArticleXFlags_DB_Object *object = new OV_ArticleXFlags_DB_Object;
    return object;
}

void OV_ArticleXFlags_DB_Object::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    // The numbers 10306 and 10307 are repeated in the header's Field enum; both places have to
    // change together.
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 10306, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("FlagId"), 10307, QMetaType::QUuid);
    addEqualWhere(def, 0, {QStringLiteral("ArticleId")});
    // Detail loads of articles select by the article.
    def.setDetailWhereDefId(0);
    addEqualWhere(def, 1, {QStringLiteral("FlagId")});
    addEqualWhere(def, 2, {QStringLiteral("ArticleId"), QStringLiteral("FlagId")});
    // Filters by the same column as definition 0, under an id of its own.
    addEqualWhere(def, 3, {QStringLiteral("ArticleId")});
    addCascadeKey(def, QStringLiteral("ArticleId"), QStringLiteral("Article"),
                  QStringLiteral("_ArticleId_fk_a1"));
    // With both keys cascading, deleting an article or a flag removes its links but leaves the
    // other side's rows.
    addCascadeKey(def, QStringLiteral("FlagId"), QStringLiteral("Flags"), QStringLiteral("_FlagId_fk_a1"));
}
