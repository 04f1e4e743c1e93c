#include "db/OV_NativeRows.h"

#include "db/OV_MariaDbRows.h"
#include "db/OV_SqliteRows.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <atomic>

namespace {

std::atomic<bool> nativeAllowed{true};

// The SQLite connection beneath db's driver; null for other drivers and when
// readers are not allowed.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    if (!nativeAllowed || !driver)
        return nullptr;
    const QVariant handle = driver->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// The MariaDB connection beneath db's driver, on the same terms.
st_mysql *mysqlHandle(const QSqlDatabase &db)
{
    return nativeAllowed ? OV_SqlDriver::mysqlHandle(db) : nullptr;
}

} // namespace

void OV_NativeRows::setAllowed(bool allowed)
{
    nativeAllowed = allowed;
}

bool OV_NativeRows::allowed()
{
    return nativeAllowed;
}

bool OV_NativeRows::reads(const QSqlDatabase &db)
{
    return sqliteHandle(db) != nullptr || mysqlHandle(db) != nullptr;
}

std::unique_ptr<OV_NativeRows> OV_NativeRows::open(const QSqlDatabase &db, const QString &sql,
                                                   const QVariantList &values, QSqlError *failure,
                                                   Reading reading)
{
    const QSqlDriver *driver = db.driver();
    if (!driver || !driver->isOpen())
        return {};
    // The readers type floating-point values as doubles, as the drivers do
    // under the default policies.
    const QSql::NumericalPrecisionPolicy policy = driver->numericalPrecisionPolicy();
    if (policy != QSql::LowPrecisionDouble && policy != QSql::HighPrecision)
        return {};
    if (sqlite3 *connection = sqliteHandle(db))
        return OV_SqliteRows::open(connection, sql, values);
    if (st_mysql *connection = mysqlHandle(db))
        return OV_MariaDbRows::open(connection, sql, values, policy, failure, reading);
    return {};
}

QSqlError OV_NativeRows::error() const
{
    return {};
}
