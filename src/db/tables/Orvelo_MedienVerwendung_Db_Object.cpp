/*
 * Declares the table MedienVerwendung, which numbers the usages within a media row and holds a
 * language, a free text, a purpose and an audio transcript for each.
 */
#include "db/tables/Orvelo_MedienVerwendung_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

Orvelo_MedienVerwendung_Db_Object::Orvelo_MedienVerwendung_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("MedienVerwendung"));
}

Orvelo_MedienVerwendung_Db_Object *Orvelo_MedienVerwendung_Db_Object::instance()
{
    static Orvelo_MedienVerwendung_Db_Object *object = new Orvelo_MedienVerwendung_Db_Object;
    return object;
}

void Orvelo_MedienVerwendung_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 356, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("MedienSeq"), 357, QMetaType::Int);
    def.addPrimaryKeyField(QStringLiteral("Seq"), 358, QMetaType::Int);
    def.addField(QStringLiteral("LanguageId"), 359, QMetaType::Int);
    def.addField(QStringLiteral("FREITEXT"), 361, QMetaType::QString, 255);
    def.addField(QStringLiteral("VERWENDUNGSZWECK"), 362, QMetaType::QString, 20);
    def.addField(QStringLiteral("AUDIOTRANSCRIPT"), 363, QMetaType::QString, 8000);
    // These two columns serve the update condition, the select condition and the foreign key,
    // where they pair by position with ArticleId and Sequence of Medien.
    const QStringList media{QStringLiteral("ArticleId"), QStringLiteral("MedienSeq")};
    // Seq is added as the third value, since article and media number alone would reach every
    // usage of the media row.
    OV_TableDeclaration::addEqualUpdateWhere(def, -1, media + QStringList{QStringLiteral("Seq")});
    // The default select leaves Seq out and so returns all usages of one media row.
    OV_TableDeclaration::addEqualWhere(def, -1, media);
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("ArticleID_MedienSeq_fk_1"), media,
                                            QStringLiteral("Medien"), {QStringLiteral("ArticleId"), QStringLiteral("Sequence")});
}
