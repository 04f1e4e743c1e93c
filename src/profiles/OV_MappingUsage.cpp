/*
 * Answers where a mapping is used by import profiles, which mappings could take its place, and
 * carries out the swap. Usage is counted with one joined query written in the connection's SQL
 * dialect, while candidates and the final deletion go through OV_MappingStore. The swap moves the
 * profile entries to the replacement first and deletes the old mapping last.
 */
#include "profiles/OV_MappingUsage.h"

#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "profiles/OV_MappingStore.h"

#include <QSqlError>
#include <QSqlQuery>

OV_MappingUsage::OV_MappingUsage(const Orvelo_DB_Connection &connection) : m_connection(connection) {}

OV_Result<QList<QPair<QString, int>>> OV_MappingUsage::usesPerProfile(const QUuid &mappingId)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(m_connection.dialectKind());
    const QString mappings = d.quote(OV_Mapping_Db_Object().tableName());
    const QString entries = d.quote(OV_ImportProfileEntry_DB_Object().tableName());
    const QString profiles = d.quote(OV_ImportProfile_DB_Object().tableName());
    // Quotes the column name but not the alias, matching the bare aliases m, pe and ip in the
    // statement below.
    auto column = [&d](const char *alias, const char *name) -> QString {
        return QLatin1String(alias) + QLatin1Char('.') + d.quote(QLatin1String(name));
    };
    // Rows are grouped by profile name, not id: two profiles both named "A" with 2 and 1 matching
    // entries give the single pair ("A", 3). The inner joins leave out profiles that don't use the
    // mapping, so an unused mapping gives an empty list.
    const QString sql = QStringLiteral("SELECT %1, COUNT(%2) FROM %3 m INNER JOIN %4 pe ON %2 = %5"
                                       " INNER JOIN %6 ip ON %7 = %8 WHERE %2 = ? GROUP BY %1 ORDER BY %1")
                            .arg(column("ip", "Name"), column("m", "Id"), mappings, entries,
                                 column("pe", "MappingId"), profiles, column("pe", "ProfileId"),
                                 column("ip", "Id"));
    QSqlQuery query(m_connection.database());
    if (!query.prepare(sql))
        return OV_ResultError(query.lastError().text());
    query.addBindValue(d.uuidValue(mappingId));
    if (!query.exec())
        return OV_ResultError(query.lastError().text());
    QList<QPair<QString, int>> uses;
    while (query.next())
        uses.append({query.value(0).toString(), query.value(1).toInt()});
    return uses;
}

OV_Result<QList<QPair<QString, QUuid>>> OV_MappingUsage::replacements(const QUuid &mappingId)
{
    // 20 is ImportMapping, so export mappings are never offered as replacements.
    const OV_Result<QList<OV_MappingDefinition>> definitions = OV_MappingStore(m_connection).loadAll(20);
    if (!definitions)
        return definitions.error();
    QList<QPair<QString, QUuid>> rows;
    for (const OV_MappingDefinition &definition : definitions.value()) {
        // The mapping to be replaced can't stand in for itself.
        if (definition.id() != mappingId)
            rows.append({definition.name(), definition.id()});
    }
    return rows;
}

OV_Result<> OV_MappingUsage::repointAndDelete(const QUuid &mappingId, const QUuid &replacementId)
{
    OV_ImportProfileEntry_DB_Object entryTable;
    entryTable.setConnection(m_connection);
    const QString writeFailed = QStringLiteral("OV_MappingUsage: the write failed");
    return OV_TransactionScope::run(entryTable.connection(), [&]() -> OV_Result<> {
        QList<OV_ImportProfileEntry> users;
        if (!entryTable.select(users, {QVariant(mappingId)}, OV_ImportProfileEntry_DB_Object::ByMapping))
            return OV_TableFailure(entryTable, writeFailed);
        for (OV_ImportProfileEntry &entry : users)
            entry.setMappingId(replacementId);
        // A mapping that no entry uses skips the update and goes straight to deletion.
        if (!users.isEmpty() && !entryTable.update(users))
            return OV_TableFailure(entryTable, writeFailed);
        // Runs after the update, when the selected entries already point to the replacement; its
        // result becomes the result of the whole block.
        return OV_MappingStore(m_connection).remove(mappingId);
    });
}
