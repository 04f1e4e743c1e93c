/*
 * Describes the table "MedienValidCountries" to the database layer: a three-part key, one data
 * column, a where definition and the foreign key to "Medien". The constructor sets the table name,
 * and defineTable fills the inherited tableDefinition and reuses that name as the prefix of the
 * foreign key name.
 */
#include "db/tables/Orvelo_Medien_ValidCountries_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

Orvelo_Medien_ValidCountries_Db_Object::Orvelo_Medien_ValidCountries_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("MedienValidCountries"));
}

Orvelo_Medien_ValidCountries_Db_Object *Orvelo_Medien_ValidCountries_Db_Object::instance()
{
    static Orvelo_Medien_ValidCountries_Db_Object *object = new Orvelo_Medien_ValidCountries_Db_Object;
    return object;
}

void Orvelo_Medien_ValidCountries_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    // The key columns take the ids of the item's own fields.
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), Orvelo_Mediengueltigkeit::FieldArticleId, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("MedienSeq"), Orvelo_Mediengueltigkeit::FieldMedienSeq, QMetaType::Int);
    def.addPrimaryKeyField(QStringLiteral("Seq"), Orvelo_Mediengueltigkeit::FieldSeq, QMetaType::Int);
    def.addField(QStringLiteral("BEREICH"), Orvelo_Mediengueltigkeit::FieldBereich, QMetaType::QString, 5);
    // Selects by article alone, so the rows of all media of the article match, not those of one
    // MedienSeq.
    def.addWhere(QStringLiteral("ArticleId"), -1);
    const QStringList media{QStringLiteral("ArticleId"), QStringLiteral("MedienSeq")};
    // The two lists pair by position: MedienSeq refers to "Sequence" of "Medien". Seq stays out of
    // the reference, so one media row can own several areas.
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("_ArticleId_MedienSeq_fk_1"), media,
                                            QStringLiteral("Medien"), {QStringLiteral("ArticleId"), QStringLiteral("Sequence")});
}
