/*
 * Provides the table object for article measurements, keyed by article and MASSANGABE together, so
 * an article can have one row for each MASSANGABE.
 */
#include "db/tables/OV_Dimension_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

OV_Dimension_Db_Object::OV_Dimension_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("Dimensions"));
}

OV_Dimension_Db_Object *OV_Dimension_Db_Object::instance()
{
    static OV_Dimension_Db_Object *object = new OV_Dimension_Db_Object;
    return object;
}

void OV_Dimension_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 356, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("MASSANGABE"), 357, QMetaType::QString, 5);
    def.addField(QStringLiteral("MASSWERT"), 358, QMetaType::Double);
    def.addField(QStringLiteral("MASSEINHEIT"), 359, QMetaType::QString, 5);
    // Both key columns are needed here: with ArticleId alone, updating one measurement would match
    // all rows of the article.
    OV_TableDeclaration::addEqualUpdateWhere(def, -1, {QStringLiteral("ArticleId"), QStringLiteral("MASSANGABE")});
    // The same condition is declared twice, as the default filter and as WhereArticle.
    def.addWhere(QStringLiteral("ArticleId"), -1);
    def.addWhere(QStringLiteral("ArticleId"), WhereArticle);
    // The suffix has no leading underscore, so the name becomes "DimensionsArticleId_fk_1".
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("ArticleId_fk_1"), {QStringLiteral("ArticleId")},
                                            QStringLiteral("Article"), {QStringLiteral("Id")});
}
