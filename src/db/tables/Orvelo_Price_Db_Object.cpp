/*
 * Describes the table "Prices" to the database layer, with two ways to name the article: by its
 * id, or by EAN and assortment through a subselect. One set of column declarations serves both;
 * the insert by EAN reuses it and swaps only the value of ArticleId. The same subselect text and
 * the same two bound fields also form a where condition.
 */
#include "db/tables/Orvelo_Price_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"
#include "core/datadef/OV_IndexDef.h"
#include "core/datadef/OV_WhereElement.h"

#include <QMetaType>

// The first placeholder takes the EAN and the second the assortment. Both places that use this
// text list FieldEan before FieldAssortmentId, and swapping either order would bind the values the
// wrong way round.
const QString Orvelo_Price_Db_Object::articleByEanSql =
    QStringLiteral("(SELECT id FROM Article WHERE EAN=? AND AssortmentId= ?)");

Orvelo_Price_Db_Object::Orvelo_Price_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("Prices"));
}

Orvelo_Price_Db_Object *Orvelo_Price_Db_Object::instance()
{
    static Orvelo_Price_Db_Object *object = new Orvelo_Price_Db_Object;
    return object;
}

void Orvelo_Price_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    // Has to run first: defineInsertByEan copies the columns found in the definition and would get
    // an empty list before this call.
    defineColumnsAndKeys(def);
    defineInsertByEan(def);
}

void Orvelo_Price_Db_Object::defineColumnsAndKeys(OV_TableDef &def)
{
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 358, QMetaType::QUuid);
    // The ids do not follow the column order: Sequence has 360 and PriceType 359.
    def.addPrimaryKeyField(QStringLiteral("Sequence"), 360, QMetaType::Int);
    def.addPrimaryKeyField(QStringLiteral("PriceType"), 359, QMetaType::Int, 0);
    def.addField(QStringLiteral("LAND"), 361, QMetaType::QString, 5);
    def.addField(QStringLiteral("GUELTIGKEITSBEGINN"), 362, QMetaType::QDate, 0);
    def.addField(QStringLiteral("UMSATZSTEUER"), 363, QMetaType::Double, 0);
    def.addField(QStringLiteral("WAEHRUNG"), 364, QMetaType::QString, 5);
    def.addField(QStringLiteral("PREIS"), 365, QMetaType::Double, 1);
    def.addField(QStringLiteral("PREISBASIS"), 366, QMetaType::Int, 0);
    def.addField(QStringLiteral("MASSEINHEIT"), 367, QMetaType::QString, 5);
    def.addField(QStringLiteral("UNTERGRENZE"), 368, QMetaType::Double, 0);
    def.addField(QStringLiteral("AUSZEICHNUNG"), 369, QMetaType::Bool, 0);
    def.addField(QStringLiteral("GEBUNDEN"), 370, QMetaType::Bool, 0);

    const QStringList key{QStringLiteral("ArticleId"), QStringLiteral("Sequence"), QStringLiteral("PriceType")};
    OV_TableDeclaration::addEqualUpdateWhere(def, -1, key);
    // The same article condition is filed twice, under -1 and under WhereArticle, so both ids read
    // the prices of one article.
    def.addWhere(QStringLiteral("ArticleId"), -1);
    def.addWhere(QStringLiteral("ArticleId"), WhereArticle);
    OV_WhereElement byEan(QStringLiteral("ArticleId"), OV_WhereElement::Equal);
    // The subselect stands where a single bound article id would, so this one condition consumes
    // two values.
    byEan.literal = articleByEanSql;
    byEan.bindFieldIds = {FieldEan, FieldAssortmentId};
    def.addWhereElement(byEan, WhereArticleByEan);
    def.addWhere(QStringLiteral("Sequence"), WhereSequence);
    // The primary key starts with ArticleId and so helps little when WhereSequence searches by
    // Sequence alone; this index covers that search.
    def.addIndex(OV_IndexDef(QStringLiteral("Sequence_idx_p1"), {QStringLiteral("Sequence")}, false));
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("_ArticleId_fk_p1"),
                                            {QStringLiteral("ArticleId")}, QStringLiteral("Article"), {QStringLiteral("Id")});
}

void Orvelo_Price_Db_Object::defineInsertByEan(OV_TableDef &def)
{
    QList<OV_SqlField> columns;
    const QList<OV_SqlField> declared = def.fields();
    for (const OV_SqlField &column : declared) {
        // Changes are made to a copy, so the declared ArticleId column still takes a plain id in
        // other statements.
        OV_SqlField copy = def.field(column.name());
        if (copy.name() == QLatin1String("ArticleId")) {
            // The list keeps all 13 columns in declared order. Twelve are copied unchanged, while
            // ArticleId gets the subselect and its two bound fields.
            copy.setValueExpression(articleByEanSql);
            copy.setValueFieldIds({FieldEan, FieldAssortmentId});
        }
        columns.append(copy);
    }
    def.setSelectFields(WhereInsertByEan, columns);
}
