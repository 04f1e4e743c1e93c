/*
 * Writes class-system rows by field number, each through a clone of the table's shared instance
 * that is switched to the class-system schema and bound to the caller's connection, so the shared
 * instance itself is not rebound. The error text of an insert is handed straight back. The id
 * given to a release is the systemId its classes and translations must carry.
 */
#include "ReleaseSeed.h"

#include "ClassDictionary.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemTranslations_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"

#include <memory>

namespace {

// The table object's copy on the connection, in the class-system schema.
template <class Table>
std::unique_ptr<Orvelo_DB_BaseObject> seedTable(const Orvelo_DB_Connection &connection)
{
    std::unique_ptr<Orvelo_DB_BaseObject> table(Table::instance()->clone());
    table->setUseEclassDatabase(true);
    table->setConnection(connection);
    return table;
}

} // namespace

namespace ReleaseSeed {

QString addRelease(const Orvelo_DB_Connection &connection, const QUuid &id, const QString &name, const QString &system, const QString &version)
{
    return ClassDictionary::insert(seedTable<OV_ClassSystem_Db_Object>(connection).get(),
                                   {{10306, id}, {10308, name}, {10307, system}, {10309, version}});
}

QString addClass(const Orvelo_DB_Connection &connection, const QUuid &systemId, const QString &code, const QString &name,
                 const QList<std::pair<QString, QString>> &translations)
{
    // All translations of the class share this id, and the class row refers to it in field 10311.
    const QUuid textId = QUuid::createUuid();
    const auto texts = seedTable<OV_ClassSystemTranslations_Db_Object>(connection);
    for (const auto &[language, text] : translations) {
        const QString error = ClassDictionary::insert(texts.get(),
                                                      {{10306, textId}, {10307, systemId}, {10308, language}, {10309, text}});
        // The first failing translation ends the call before the class row is inserted.
        if (!error.isEmpty())
            return error;
    }
    QList<std::pair<int, QVariant>> row {{10306, QUuid::createUuid()}, {10307, systemId},
                                         {10308, QString(QStringLiteral("9999-1#01-") + code)}, {10310, code}, {10312, name}};
    // Without translations the field stays out, so the class does not refer to texts that do not
    // exist.
    if (!translations.isEmpty())
        row.append({10311, textId});
    return ClassDictionary::insert(seedTable<OV_ClassSystemClasses_Db_Object>(connection).get(), row);
}

} // namespace ReleaseSeed
