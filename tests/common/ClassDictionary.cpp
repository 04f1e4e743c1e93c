/*
 * Writes a small set of linked class-system rows for tests. seed() describes each row as pairs of
 * field id and value, and insert() passes them to the table object, which must already have a
 * usable connection. Links between rows work through id(), which returns the same UUID for the
 * same name until clearIds() is called. Errors are collected, so one refused row does not stop the
 * rest.
 */
#include "ClassDictionary.h"

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/tables/OV_ClassSystemCCxPRxVA_Db_Object.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemDataTypes_Db_Object.h"
#include "db/tables/OV_ClassSystemPropertiesXValues.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"
#include "db/tables/OV_ClassSystemTranslations_Db_Object.h"
#include "db/tables/OV_ClassSystemUnits_Db_Object.h"
#include "db/tables/OV_ClassSystemValue_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"

#include <QStringList>

#include <tuple>

namespace {

// Field ids that mean the same in the tables below, except that 10307 holds a text in the system's
// own row. Higher ids change their meaning by table: 10309 is the text in a translation, the
// parent in a class and the code in a property.
enum Common { Id = 10306, System = 10307 };

} // namespace

// All tables share one set of names, so a new row needs a name not used elsewhere: the value "T"
// and the text "T1" are different keys. After clearIds() the same names give new UUIDs, which no
// longer match rows written before.
QUuid ClassDictionary::id(const char *name)
{
    const QString key = QString::fromLatin1(name);
    auto it = m_ids.find(key);
    if (it == m_ids.end())
        it = m_ids.insert(key, QUuid::createUuid());
    return it.value();
}

QString ClassDictionary::insert(Orvelo_DB_BaseObject *table, const QList<std::pair<int, QVariant>> &values)
{
    OrveloItem item;
    for (const auto &[fieldId, value] : values)
        item.setValue(fieldId, value);
    QList<const OrveloItem *> rows {&item};
    if (!table->insertListRows(rows, -1, {}))
        return table->tableName() + QStringLiteral(": ") + table->lastError();
    return QString();
}

QString ClassDictionary::seed(const QString &systemName, const QString &version)
{
    QStringList errors;
    // Collects the error and goes on, so one run can report several refused rows. Rows are written
    // after those they refer to: texts before classes and values, units and types before
    // properties.
    const auto add = [&](Orvelo_DB_BaseObject *table, const QList<std::pair<int, QVariant>> &values) {
        const QString error = insert(table, values);
        if (!error.isEmpty())
            errors.append(error);
    };
    add(OV_ClassSystem_Db_Object::instance(),
        {{Id, id("S1")}, {10308, systemName}, {10307, QStringLiteral("ECLASS")}, {10309, version}});
    auto *texts = OV_ClassSystemTranslations_Db_Object::instance();
    add(texts, {{Id, id("T1")}, {System, id("S1")}, {10308, QStringLiteral("de")}, {10309, QStringLiteral("Werkzeug")}});
    add(texts, {{Id, id("T3")}, {System, id("S1")}, {10308, QStringLiteral("de")}, {10309, QStringLiteral("rot")}});
    auto *classes = OV_ClassSystemClasses_Db_Object::instance();
    add(classes, {{Id, id("P")}, {System, id("S1")}, {10308, QStringLiteral("AAA100")},
                  {10310, QStringLiteral("21000000")}, {10311, id("T1")}, {10312, QStringLiteral("Tools")}});
    // K names P as its parent in 10309; P itself leaves that field out and is the root.
    add(classes, {{Id, id("K")}, {System, id("S1")}, {10308, QStringLiteral("AAA101")}, {10309, id("P")},
                  {10310, QStringLiteral("21010000")}, {10312, QStringLiteral("Drills")}});
    add(OV_ClassSystemUnits_Db_Object::instance(),
        {{Id, id("U1")}, {System, id("S1")}, {10309, QStringLiteral("mm")}, {10320, QStringLiteral("UAA001")}});
    auto *types = OV_ClassSystemDataTypes_Db_Object::instance();
    // Name for id(), type code, type name. No property below refers to BAD.
    const QList<std::tuple<const char *, const char *, const char *>> typeRows {
        {"REAL", "REAL_MEASURE", "Double"}, {"STR", "STRING", "String"}, {"BOOL", "BOOLEAN", "Bool"},
        {"BAD", "NO_TYPE", "Invalid"}};
    for (const auto &[name, typeCode, typeName] : typeRows)
        add(types, {{Id, id(name)}, {System, id("S1")}, {10308, QString::fromLatin1(typeCode)},
                    {10309, QString::fromLatin1(typeName)}});
    auto *properties = OV_ClassSystemProperty_Db_Object::instance();
    const QList<std::tuple<const char *, const char *, const char *, bool>> propertyRows {
        {"LEN", "Length", "REAL", false}, {"COL", "Colour", "STR", true}, {"YN", "Hazardous", "BOOL", false},
        {"MAT", "Material", "STR", false}};
    // The name serves three times: as key for id(), as text in 10308 and, through code(), as
    // property code, so "LEN" becomes "0173-1#02-LEN".
    for (const auto &[name, title, type, multivalent] : propertyRows) {
        QList<std::pair<int, QVariant>> values {{Id, id(name)},
                                                {System, id("S1")},
                                                {10308, QString::fromLatin1(name)},
                                                {10309, code(name)},
                                                {10311, QString::fromLatin1(title)},
                                                {10315, multivalent},
                                                {10316, id(type)},
                                                {10318, 10}};
        // Only LEN has a unit; for the other properties the field is left out rather than set to
        // null.
        if (QLatin1String(name) == QLatin1String("LEN"))
            values.append({10313, id("U1")});
        add(properties, values);
    }
    auto *values = OV_ClassSystemValue_Db_Object::instance();
    // The last entry names a translation row, or is null for a value without one; only V1 has a
    // text, "rot".
    const QList<std::tuple<const char *, const char *, const char *, const char *>> valueRows {
        {"V1", "0173-1#07-WAA001", "red", "T3"}, {"V2", "0173-1#07-WAA002", "blue", nullptr},
        {"F", "CAA016", "false", nullptr}, {"T", "CAA017", "true", nullptr}};
    for (const auto &[name, valueCode, title, text] : valueRows) {
        QList<std::pair<int, QVariant>> row {{Id, id(name)}, {System, id("S1")}, {10308, QString::fromLatin1(name)},
                                             {10309, QString::fromLatin1(valueCode)}, {10311, QString::fromLatin1(title)}};
        // Without this test id() would make a UUID for an empty name, a reference to no row.
        if (text)
            row.append({10310, id(text)});
        add(values, row);
    }
    // The values a property allows in general, whatever the class. LEN and MAT have none.
    auto *allowed = OV_ClassSystemPropertiesXValues::instance();
    for (const auto &[property, value] : QList<std::pair<const char *, const char *>> {
             {"COL", "V1"}, {"COL", "V2"}, {"YN", "F"}, {"YN", "T"}})
        add(allowed, {{Id, QUuid::createUuid()}, {System, id("S1")}, {10308, id(property)}, {10309, id(value)}});
    auto *classProperties = OV_ClassSystemClassesXProperties::instance();
    // Counts from 1 and also decides the mandatory flag: LEN gets true and 1, COL false and 2, YN
    // false and 3, MAT false and 4. LEN therefore has to stay first in the list.
    int sequence = 0;
    for (const char *property : {"LEN", "COL", "YN", "MAT"}) {
        ++sequence;
        add(classProperties, {{Id, QUuid::createUuid()}, {System, id("S1")}, {10308, id("K")},
                              {10309, id(property)}, {10310, sequence == 1}, {10312, sequence}});
    }
    // Narrows COL within class K to V1, although the general list above also allows V2.
    add(OV_ClassSystemCCxPRxVA_Db_Object::instance(),
        {{Id, QUuid::createUuid()}, {System, id("S1")}, {10308, id("K")}, {10309, id("COL")}, {10310, id("V1")}});
    return errors.join(QLatin1Char('\n'));
}
