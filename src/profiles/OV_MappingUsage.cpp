#include "profiles/OV_MappingUsage.h"

#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "profiles/OV_MappingStore.h"

#include <QSqlError>
#include <QSqlQuery>

OV_MappingUsage::OV_MappingUsage(const Orvelo_DB_Connection &connection) : m_connection(connection) {}

bool OV_MappingUsage::usesPerProfile(const QUuid &mappingId, QList<QPair<QString, int>> &uses)
{
    m_error.clear();
    const OV_SqlDialect &d = OV_SqlDialect::dialect(m_connection.dialectKind());
    const QString mappings = d.quote(OV_Mapping_Db_Object().tableName());
    const QString entries = d.quote(OV_ImportProfileEntry_DB_Object().tableName());
    const QString profiles = d.quote(OV_ImportProfile_DB_Object().tableName());
    auto column = [&d](const char *alias, const char *name) -> QString {
        return QLatin1String(alias) + QLatin1Char('.') + d.quote(QLatin1String(name));
    };
    const QString sql = QStringLiteral("SELECT %1, COUNT(%2) FROM %3 m INNER JOIN %4 pe ON %2 = %5"
                                       " INNER JOIN %6 ip ON %7 = %8 WHERE %2 = ? GROUP BY %1 ORDER BY %1")
                            .arg(column("ip", "Name"), column("m", "Id"), mappings, entries,
                                 column("pe", "MappingId"), profiles, column("pe", "ProfileId"),
                                 column("ip", "Id"));
    QSqlQuery query(m_connection.database());
    if (!query.prepare(sql)) {
        m_error = query.lastError().text();
        return false;
    }
    query.addBindValue(d.uuidValue(mappingId));
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    uses.clear();
    while (query.next())
        uses.append({query.value(0).toString(), query.value(1).toInt()});
    return true;
}

bool OV_MappingUsage::replacements(const QUuid &mappingId, QList<QPair<QString, QUuid>> &rows)
{
    m_error.clear();
    OV_MappingStore store(m_connection);
    QList<OV_MappingDefinition> definitions;
    if (!store.loadAll(20, definitions)) {
        m_error = store.lastError();
        return false;
    }
    rows.clear();
    for (const OV_MappingDefinition &definition : std::as_const(definitions)) {
        if (definition.id() != mappingId)
            rows.append({definition.name(), definition.id()});
    }
    return true;
}

bool OV_MappingUsage::repointAndDelete(const QUuid &mappingId, const QUuid &replacementId)
{
    m_error.clear();
    OV_ImportProfileEntry_DB_Object entryTable;
    entryTable.setConnection(m_connection);
    OV_MappingStore store(m_connection);
    OV_TransactionScope scope(entryTable.connection());
    auto failWith = [&](const QString &error) {
        m_error = error.isEmpty() ? QStringLiteral("OV_MappingUsage: the write failed") : error;
        scope.fail();
        scope.end();
        return false;
    };
    QList<OV_ImportProfileEntry> users;
    if (!entryTable.select(users, {QVariant(mappingId)}, OV_ImportProfileEntry_DB_Object::ByMapping))
        return failWith(entryTable.lastError());
    for (OV_ImportProfileEntry &entry : users)
        entry.setMappingId(replacementId);
    if (!users.isEmpty() && !entryTable.update(users))
        return failWith(entryTable.lastError());
    if (!store.remove(mappingId))
        return failWith(store.lastError());
    if (!scope.end()) {
        m_error = scope.lastError();
        return false;
    }
    return true;
}
