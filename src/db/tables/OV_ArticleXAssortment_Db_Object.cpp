/*
 * Declares the link table "ArticleXAssortment", where the pair of article and assortment is the
 * key and ArticleType is the one further column.
 */
#include "db/tables/OV_ArticleXAssortment_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"
#include "core/datadef/OV_IndexDef.h"

#include <QMetaType>

OV_ArticleXAssortment_Db_Object::OV_ArticleXAssortment_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("ArticleXAssortment"));
}

OV_ArticleXAssortment_Db_Object *OV_ArticleXAssortment_Db_Object::instance()
{
    static OV_ArticleXAssortment_Db_Object *object = new OV_ArticleXAssortment_Db_Object;
    return object;
}

void OV_ArticleXAssortment_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 10306, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("AssortmentId"), 10307, QMetaType::QUuid);
    def.addField(QStringLiteral("ArticleType"), 10308, QMetaType::Int);
    // Both key columns are needed to hit one link, as an article can be in several assortments.
    OV_TableDeclaration::addEqualUpdateWhere(def, -1, {QStringLiteral("ArticleId"), QStringLiteral("AssortmentId")});
    // The parts are joined without a separator, so the index is called
    // "ArticleXAssortmentArticleType_idx".
    def.addIndex(OV_IndexDef(def.tableName() + QStringLiteral("ArticleType_idx"), {QStringLiteral("ArticleType")}, false));
    // Only the article side is tied to its table; AssortmentId gets no foreign key in this
    // definition.
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("_ArticleId_fk_a1"), {QStringLiteral("ArticleId")},
                                            QStringLiteral("Article"), {QStringLiteral("Id")});
}
