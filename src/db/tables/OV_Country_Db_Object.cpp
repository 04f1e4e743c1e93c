/*
 * Describes the country table, fills it from a CSV resource when it is empty, and turns country
 * codes into numeric ids. A lookup goes from countryIdForCode through a static cache to
 * countriesOrSeed on the shared object, which falls back on builtinCountries. fillBuiltinRows
 * seeds from the same list but reports failure to its caller.
 */
#include "db/tables/OV_Country_Db_Object.h"

#include "db/tables/OV_CodeIdCache.h"
#include "core/OV_CsvReader.h"

#include <QMetaType>
#include <QMultiHash>
#include <QSqlQuery>
#include <QStringList>

OV_Country_Db_Object::OV_Country_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OV_CountryObject>(parent)
{
    setTableName(QStringLiteral("CountryList"));
}

OV_Country_Db_Object *OV_Country_Db_Object::instance()
{
    static OV_Country_Db_Object *object = new OV_Country_Db_Object;
    return object;
}

void OV_Country_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), OV_CountryObject::FieldId, QMetaType::Int);
    def.addField(QStringLiteral("ISO2"), OV_CountryObject::FieldIso2, QMetaType::QString, 6);
    def.addField(QStringLiteral("ISO3"), OV_CountryObject::FieldIso3, QMetaType::QString, 8);
    def.addField(QStringLiteral("CountryName"), OV_CountryObject::FieldCountryName, QMetaType::QString, 50);
    def.addField(QStringLiteral("NativeCountryName"), OV_CountryObject::FieldNativeCountryName,
                 QMetaType::QString, 50);
    // Without a key the seeding's insert-or-update would rewrite every row
    // for a country already stored.
    def.addUpdateWhere(QStringLiteral("Id"), -1);
}

// Fills only the id, ISO2 code and country name; ISO3 and the native name are not set. The rows
// come out of a hash, so their order is not defined.
QList<OV_CountryObject> OV_Country_Db_Object::builtinCountries()
{
    OV_CsvReader reader;
    QMultiHash<QString, QStringList> rows;
    QTextCodec *codec = nullptr;
    QList<OV_CountryObject> countries;
    if (!reader.readCsvFile(QStringLiteral(":/files/countryiso.csv"), QStringLiteral(";"), rows, 0, &codec))
        return countries;
    for (const QStringList &fields : std::as_const(rows)) {
        // The size test comes first because the code below reads fields 0 to 2. The second test
        // drops the heading row, and is case-sensitive.
        if (fields.size() < 3 || fields.at(0).contains(QStringLiteral("Code")))
            continue;
        OV_CountryObject country;
        // A line "DE;Germany;276" becomes Id 276, ISO2 "DE" and the name "Germany".
        country.setValue(OV_CountryObject::FieldId, fields.at(2).toInt());
        country.setValue(OV_CountryObject::FieldIso2, fields.at(0));
        country.setValue(OV_CountryObject::FieldCountryName, fields.at(1));
        countries.append(country);
    }
    return countries;
}

QList<OV_CountryObject> OV_Country_Db_Object::countriesOrSeed()
{
    QList<OV_CountryObject> rows = select({});
    if (!rows.isEmpty())
        return rows;
    rows = builtinCountries();
    QSqlQuery query(connection().database());
    // The result is not checked: the built-in rows are returned even if storing them fails, so the
    // lookup can still use them.
    insertOrUpdate(query, rows, -1, KeyMap());
    return rows;
}

bool OV_Country_Db_Object::fillBuiltinRows()
{
    QList<OV_CountryObject> rows;
    // This form of select tells a failed read from an empty table, so seeding starts only after a
    // successful read.
    if (!select(rows, {}))
        return false;
    if (!rows.isEmpty())
        return true;
    rows = builtinCountries();
    if (rows.isEmpty()) {
        setLastError(QStringLiteral("CountryList: the built-in country list cannot be read"));
        return false;
    }
    QSqlQuery query(connection().database());
    return insertOrUpdate(query, rows, -1, KeyMap());
}

int OV_Country_Db_Object::countryIdForCode(const QString &code)
{
    static OV_CodeIdCache cache;
    // The 0 is the result for an unknown code. The function passed in builds the whole code-to-id
    // map at once; if two rows share an ISO2 code, the later one replaces the earlier.
    return cache.lookup(code, 0, [] {
        QHash<QString, int> ids;
        for (const OV_CountryObject &country : instance()->countriesOrSeed())
            ids.insert(country.value(OV_CountryObject::FieldIso2).toString(),
                       country.value(OV_CountryObject::FieldId).toInt());
        return ids;
    });
}
