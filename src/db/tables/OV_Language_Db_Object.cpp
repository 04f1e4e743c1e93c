/*
 * Declares the language table and turns ISO codes into ids. languageIdForCode() looks into the map
 * from languageIds(), whose cache is filled by a loader that runs languagesOrSeed() on the shared
 * instance. An empty table is filled from the built-in list on that path, so a mere lookup can
 * write to the database.
 */
#include "db/tables/OV_Language_Db_Object.h"

#include "core/items/KQ_LaguageListModel.h"
#include "db/tables/OV_CodeIdCache.h"

#include <QMetaType>
#include <QSqlQuery>

OV_Language_Db_Object::OV_Language_Db_Object(QObject *parent)
    : Orvelo_DB_Object<KQ_Language>(parent)
{
    setTableName(QStringLiteral("LanguageList"));
}

OV_Language_Db_Object *OV_Language_Db_Object::instance()
{
    static OV_Language_Db_Object *object = new OV_Language_Db_Object;
    return object;
}

void OV_Language_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), KQ_Language::FieldId, QMetaType::Int);
    def.addField(QStringLiteral("Active"), KQ_Language::FieldActive, QMetaType::Bool, -1, false);
    def.addField(QStringLiteral("ISO"), KQ_Language::FieldIso, QMetaType::QString, 10);
    def.addField(QStringLiteral("ORVCode"), KQ_Language::FieldCode, QMetaType::QString, 5);
    def.addField(QStringLiteral("CountryName"), KQ_Language::FieldCountry, QMetaType::QString, 50);
    def.addField(QStringLiteral("LanguageName"), KQ_Language::FieldName, QMetaType::QString, 50);
    def.addField(QStringLiteral("NativeCountryName"), KQ_Language::FieldNativeCountry, QMetaType::QString, 50);
    def.addField(QStringLiteral("NativeLanguageName"), KQ_Language::FieldNativeLanguageName,
                 QMetaType::QString, 50);

    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(QString(), WhereIdAndIso);
    // Limits this query to two columns, so its rows carry no names or Active flag; allLanguages()
    // reads full rows.
    def.setSelectFields(WhereIdAndIso, {def.field(QStringLiteral("Id")), def.field(QStringLiteral("ISO"))});
}

QList<KQ_Language> OV_Language_Db_Object::allLanguages()
{
    return select({}, -1, -1, -1, {QStringLiteral("Id")}, false);
}

QList<KQ_Language> OV_Language_Db_Object::languagesOrSeed()
{
    QList<KQ_Language> rows = select({}, WhereIdAndIso, -1, -1, {QStringLiteral("Id")}, false);
    if (!rows.isEmpty())
        return rows;
    KQ_LaguageListModel model;
    // Has to come before languageList(), which is called on the class and not on this model.
    model.setLanguages(KQ_LaguageListModel::loadLanguages());
    // The seeded rows are returned directly, without a second read of the table.
    rows = KQ_LaguageListModel::languageList();
    QSqlQuery query(connection().database());
    insertOrUpdate(query, rows, -1, KeyMap());
    return rows;
}

namespace {
OV_CodeIdCache &languageCodeCache()
{
    static OV_CodeIdCache cache;
    return cache;
}
} // namespace

QHash<QString, int> OV_Language_Db_Object::languageIds()
{
    return languageCodeCache().all([] {
        QHash<QString, int> ids;
        // Lower case on both sides makes the lookup ignore case: a stored "de-DE" is kept as
        // "de-de" and found by "DE-de". For codes differing only in case, the later row wins.
        for (const KQ_Language &language : instance()->languagesOrSeed())
            ids.insert(language.iso().toLower(), language.id());
        return ids;
    });
}

int OV_Language_Db_Object::languageIdForCode(const QString &code)
{
    return languageIds().value(code.toLower(), -1);
}
