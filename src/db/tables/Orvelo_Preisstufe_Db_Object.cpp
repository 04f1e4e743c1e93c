/*
 * Describes the table "PriceStufe" to the database layer: the key of a price plus Seq, four data
 * columns, the read and update conditions and the foreign key to "Prices". The foreign key name
 * starts with the table name that the constructor sets.
 */
#include "db/tables/Orvelo_Preisstufe_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

Orvelo_Preisstufe_Db_Object::Orvelo_Preisstufe_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("PriceStufe"));
}

Orvelo_Preisstufe_Db_Object *Orvelo_Preisstufe_Db_Object::instance()
{
    static Orvelo_Preisstufe_Db_Object *object = new Orvelo_Preisstufe_Db_Object;
    return object;
}

void Orvelo_Preisstufe_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    // Field id 1 belongs to no column here: the ids run 0, 2, 3, 4 and on to 8, so an id cannot be
    // worked out from a column's position.
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 0, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("PriceSeq"), 2, QMetaType::Int);
    def.addPrimaryKeyField(QStringLiteral("PriceType"), 3, QMetaType::Int, 0);
    def.addPrimaryKeyField(QStringLiteral("Seq"), 4, QMetaType::Int);
    def.addField(QStringLiteral("STUFENNUMMER"), 5, QMetaType::QString, 5);
    def.addField(QStringLiteral("MENGEKZ"), 6, QMetaType::QString, 5);
    def.addField(QStringLiteral("MENGE"), 7, QMetaType::Double, 0);
    def.addField(QStringLiteral("MENGENEINHEIT"), 8, QMetaType::QString, 5);
    const QStringList price{QStringLiteral("ArticleId"), QStringLiteral("PriceSeq"), QStringLiteral("PriceType")};
    // Covers the whole key, so an update reaches a single row.
    OV_TableDeclaration::addEqualUpdateWhere(def, -1, price + QStringList{QStringLiteral("Seq")});
    // Without Seq, the condition matches all rows of one price.
    OV_TableDeclaration::addEqualWhere(def, -1, price);
    OV_TableDeclaration::addEqualWhere(def, WhereArticlePriceSeq, price.mid(0, 2));
    // Columns pair by position, PriceSeq with "Sequence"; the list order in price must therefore
    // match the list of "Prices" columns.
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("_ArticleId_PriceSeq_fk_psu1"), price, QStringLiteral("Prices"),
                                            {QStringLiteral("ArticleId"), QStringLiteral("Sequence"), QStringLiteral("PriceType")});
}
