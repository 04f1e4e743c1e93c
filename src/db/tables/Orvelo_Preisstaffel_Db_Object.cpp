/*
 * Describes the table "PriceStaffel" to the database layer: four key columns, four value columns,
 * the conditions for reading and updating, and the foreign key to "Prices". The constructor has to
 * name the table first, because defineTable builds the foreign key name from it.
 */
#include "db/tables/Orvelo_Preisstaffel_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

Orvelo_Preisstaffel_Db_Object::Orvelo_Preisstaffel_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("PriceStaffel"));
}

Orvelo_Preisstaffel_Db_Object *Orvelo_Preisstaffel_Db_Object::instance()
{
    static Orvelo_Preisstaffel_Db_Object *object = new Orvelo_Preisstaffel_Db_Object;
    return object;
}

void Orvelo_Preisstaffel_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    // These numbers are field ids, not positions. PriceSeq is 359 and PriceType 360 here, while in
    // "Prices" the type is 359 and the sequence 360, so ids must not be carried over between the
    // tables.
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 357, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("PriceSeq"), 359, QMetaType::Int);
    def.addPrimaryKeyField(QStringLiteral("PriceType"), 360, QMetaType::Int, 0);
    def.addPrimaryKeyField(QStringLiteral("Seq"), 361, QMetaType::Int);
    def.addField(QStringLiteral("KENNZEICHEN"), 362, QMetaType::QString, 5);
    def.addField(QStringLiteral("UNTERGRENZE"), 363, QMetaType::Double, 0);
    def.addField(QStringLiteral("PROZENTUAL"), 364, QMetaType::Double, 0);
    def.addField(QStringLiteral("MONETAER"), 365, QMetaType::Double, 0);
    const QStringList price{QStringLiteral("ArticleId"), QStringLiteral("PriceSeq"), QStringLiteral("PriceType")};
    // An update needs Seq as well, since the three price columns alone match all scales of the
    // price.
    OV_TableDeclaration::addEqualUpdateWhere(def, -1, price + QStringList{QStringLiteral("Seq")});
    OV_TableDeclaration::addEqualWhere(def, -1, price);
    // mid(0, 2) keeps ArticleId and PriceSeq, so this read spans the price types.
    OV_TableDeclaration::addEqualWhere(def, WhereArticlePriceSeq, price.mid(0, 2));
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("_ArticleId_PriceSeq_fk_pst1"), price, QStringLiteral("Prices"),
                                            {QStringLiteral("ArticleId"), QStringLiteral("Sequence"), QStringLiteral("PriceType")});
}
