/*
 * Declares the table MedienDetails, in which a row is found by article, media number and detail
 * key, and tied to its row in Medien by a foreign key over the first two.
 */
#include "db/tables/Orvelo_MedienDetails_DB_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

Orvelo_MedienDetails_DB_Object::Orvelo_MedienDetails_DB_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("MedienDetails"));
}

Orvelo_MedienDetails_DB_Object *Orvelo_MedienDetails_DB_Object::instance()
{
    static Orvelo_MedienDetails_DB_Object *object = new Orvelo_MedienDetails_DB_Object;
    return object;
}

void Orvelo_MedienDetails_DB_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 356, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("MedienSeq"), 357, QMetaType::Int);
    def.addPrimaryKeyField(QStringLiteral("Key"), 358, QMetaType::QString, 255);
    def.addField(QStringLiteral("Value"), 359, QMetaType::QString, 255);
    // The order counts: it is the order of the bound values, and it pairs with the columns of
    // Medien in the foreign key, where MedienSeq meets Sequence.
    const QStringList media{QStringLiteral("ArticleId"), QStringLiteral("MedienSeq")};
    OV_TableDeclaration::addEqualUpdateWhere(def, -1, media + QStringList{QStringLiteral("Key")});
    // The default select and WhereMedia share one condition: both read the details of one media
    // row, while an update needs the detail key as a third value.
    OV_TableDeclaration::addEqualWhere(def, -1, media);
    OV_TableDeclaration::addEqualWhere(def, WhereMedia, media);
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("ArticleID_MedienSeq_fk_1"), media,
                                            QStringLiteral("Medien"), {QStringLiteral("ArticleId"), QStringLiteral("Sequence")});
}
