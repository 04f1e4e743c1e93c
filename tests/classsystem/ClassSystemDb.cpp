/*
 * Gives class-system tests a database with the schema and a seeded dictionary, and lets them clear
 * and count its tables. setUp opens the connection that the other database calls use, so it runs
 * first. Table names pass through sqlTable and bound values through sqlValue, which adapt both to
 * the back end. Dictionary ids live in m_dictionary and are dropped together with the rows.
 */
#include "ClassSystemDb.h"

#include "ArticleGenerator.h"
#include "TableTestSupport.h"
#include "core/items/OrveloItem.h"
#include "db/OV_SqlValue.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/Orvelo_Db_Creator.h"
#include "db/dialect/OV_SqlDriver.h"

QString ClassSystemDb::setUp(const QString &prefix)
{
    const QString problem = fixture.openWithSchema(prefix, &connection, &tables);
    if (!problem.isEmpty())
        return problem;
    return QString();
}

void ClassSystemDb::tearDown()
{
    connection.close();
    // The connection is closed and replaced by an empty one before the fixture is torn down.
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

QString ClassSystemDb::sqlTable(const QString &table) const
{
    return TableTestSupport::isClassTable(table) ? fixture.classTable(table) : fixture.dialect().quote(table);
}

QVariant ClassSystemDb::sqlValue(const QVariant &value) const
{
    return OV_SqlValue::toSql(value, QMetaType::UnknownType, fixture.dialect(), OV_SqlDriver(connection.driverName()));
}

void ClassSystemDb::clear()
{
    // The remembered ids name rows that are deleted below.
    m_dictionary.clearIds();
    // Dependent rows go first: values, then attributes, then classifications. Article is not in
    // the list, so a test that fills it empties it itself.
    for (const char *name :
         {"AttributesValues", "ClassificationAttributes", "Classification", "CodeListMappings", "CodeList",
          "CodeListMappingGroups", "sys_class_class_x_property_x_value", "sys_class_property_x_value",
          "sys_class_class_x_property", "sys_class_system_values", "sys_class_system_properties",
          "sys_class_system_classes", "sys_class_system_units", "sys_class_system_datatypes",
          "sys_class_system_translations", "sys_class_system"}) {
        const QString error = BackendFixture::exec(connection.database(),
                                                   QStringLiteral("DELETE FROM ") + sqlTable(QLatin1String(name)));
        // A failure is only logged, and the remaining tables are still emptied.
        if (!error.isEmpty())
            qWarning("clear %s: %s", name, qPrintable(error));
    }
}

int ClassSystemDb::count(const QString &table, const QString &where, const QVariantList &values)
{
    QVariantList bound;
    for (const QVariant &v : values)
        bound.append(sqlValue(v));
    return TableTestSupport::countRows(connection.database(), sqlTable(table), TableTestSupport::whereClause(where),
                                       bound);
}

QUuid ClassSystemDb::id(const char *name)
{
    return m_dictionary.id(name);
}

QString ClassSystemDb::insert(Orvelo_DB_BaseObject *table, const QList<std::pair<int, QVariant>> &values)
{
    // A static call: it does not touch the ids kept in m_dictionary.
    return ClassDictionary::insert(table, values);
}

QString ClassSystemDb::seedDictionary(const QString &version)
{
    return m_dictionary.seed(QStringLiteral("ECLASS"), version);
}
