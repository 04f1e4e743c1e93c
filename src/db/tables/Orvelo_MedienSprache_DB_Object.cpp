/*
 * Declares the table MedienSprache, whose three columns are all part of the key, so a row says no
 * more than that a media row has a language.
 */
#include "db/tables/Orvelo_MedienSprache_DB_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

Orvelo_MedienSprache_DB_Object::Orvelo_MedienSprache_DB_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("MedienSprache"));
}

Orvelo_MedienSprache_DB_Object *Orvelo_MedienSprache_DB_Object::instance()
{
    static Orvelo_MedienSprache_DB_Object *object = new Orvelo_MedienSprache_DB_Object;
    return object;
}

void Orvelo_MedienSprache_DB_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 356, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("MedienSeq"), 357, QMetaType::Int);
    def.addPrimaryKeyField(QStringLiteral("Sprache"), 358, QMetaType::Int);
    const QStringList media{QStringLiteral("ArticleId"), QStringLiteral("MedienSeq")};
    // An update addresses one row by all three key values, bound as article, media number and
    // language.
    OV_TableDeclaration::addEqualUpdateWhere(def, -1, media + QStringList{QStringLiteral("Sprache")});
    // Selects take the article id alone, so the media number has to be read from each row to tell
    // which media it belongs to.
    def.addWhere(QStringLiteral("ArticleId"), -1);
    OV_TableDeclaration::addNamedForeignKey(def, def.tableName() + QStringLiteral("ArticleID_MedienSeq_fk_1"), media,
                                            QStringLiteral("Medien"), {QStringLiteral("ArticleId"), QStringLiteral("Sequence")});
}
