/*
 * Chooses between the SQLite and the MariaDB reader by asking a connection's driver for its native
 * handle. The open functions first check the numerical policy, then take the handle and pass it to
 * OV_SqliteRows or OV_MariaDbRows; a null result leaves the statement to the caller's QSqlQuery.
 * Statements kept from prepare() exist for SQLite alone, so opening or running one goes down that
 * path only. One process-wide switch sits beneath the handle lookups and thereby turns off both
 * readers.
 */
#include "db/OV_NativeRows.h"

#include "db/OV_MariaDbRows.h"
#include "db/OV_SqliteRows.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>

#include <atomic>

namespace {

// Read at each handle lookup, so a change counts from the next call on; a reader already open does
// not look at it again.
std::atomic<bool> nativeAllowed{true};

// The SQLite connection beneath db's driver; null for other drivers and when
// readers are not allowed.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    if (!nativeAllowed || !driver)
        return nullptr;
    const QVariant handle = driver->handle();
    // The variant's type name tells the driver apart. The variant holds the pointer itself, so
    // constData() points to a sqlite3* and is dereferenced once; doing that for another type would
    // read a foreign handle.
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
    // Looks at the handles only: open can still return null, for example under a policy that
    // readablePolicy() declines.
    return sqliteHandle(db) != nullptr || mysqlHandle(db) != nullptr;
}

bool OV_NativeRows::runsPrepared(const QSqlDatabase &db)
{
    return sqliteHandle(db) != nullptr;
}

namespace {

// The driver's numerical policy where the readers type floating-point
// values as the driver does (as doubles, under the default policies).
bool readablePolicy(const QSqlDatabase &db, QSql::NumericalPrecisionPolicy &policy)
{
    const QSqlDriver *driver = db.driver();
    if (!driver || !driver->isOpen())
        return false;
    policy = driver->numericalPrecisionPolicy();
    // Under LowPrecisionInt64, for example, this is false and open returns null, because the
    // driver would then deliver integers where the readers give doubles.
    return policy == QSql::LowPrecisionDouble || policy == QSql::HighPrecision;
}

// The SQLite statement of a prepared query; null for other drivers.
sqlite3_stmt *sqliteStatement(const QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    // Without a result the variant stays invalid, its type name does not match, and the function
    // returns null.
    const QVariant handle = result ? result->handle() : QVariant();
    if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(handle.constData());
}

} // namespace

std::unique_ptr<OV_NativeRows> OV_NativeRows::open(const QSqlDatabase &db, const QSqlQuery &prepared,
                                                   const QVariantList &values, QSqlError *failure)
{
    QSql::NumericalPrecisionPolicy policy = QSql::LowPrecisionDouble;
    if (!readablePolicy(db, policy))
        return {};
    if (sqliteHandle(db)) {
        if (sqlite3_stmt *statement = sqliteStatement(prepared))
            return OV_SqliteRows::openPrepared(statement, values);
    }
    // Reached for MariaDB, or when the query holds no SQLite statement: the text is prepared a
    // second time and its rows are read buffered.
    return open(db, prepared.lastQuery(), values, failure);
}

std::unique_ptr<OV_NativeRows> OV_NativeRows::open(const QSqlDatabase &db, const QString &sql,
                                                   const QVariantList &values, QSqlError *failure,
                                                   Reading reading)
{
    QSql::NumericalPrecisionPolicy policy = QSql::LowPrecisionDouble;
    if (!readablePolicy(db, policy))
        return {};
    // The SQLite reader gets neither failure nor reading, so failure stays as the caller passed
    // it.
    if (sqlite3 *connection = sqliteHandle(db))
        return OV_SqliteRows::open(connection, sql, values);
    if (st_mysql *connection = mysqlHandle(db))
        return OV_MariaDbRows::open(connection, sql, values, policy, failure, reading);
    return {};
}

std::unique_ptr<OV_NativeStatement> OV_NativeRows::prepare(const QSqlDatabase &db, const QString &sql)
{
    QSql::NumericalPrecisionPolicy policy = QSql::LowPrecisionDouble;
    if (!readablePolicy(db, policy))
        return {};
    if (sqlite3 *connection = sqliteHandle(db))
        return OV_SqliteRows::prepare(connection, sql);
    return {};
}

std::unique_ptr<OV_NativeRows> OV_NativeRows::open(const QSqlDatabase &db, const OV_NativeStatement &statement,
                                                   const QVariantList &values)
{
    QSql::NumericalPrecisionPolicy policy = QSql::LowPrecisionDouble;
    if (!readablePolicy(db, policy))
        return {};
    // The cast gives null for a statement of another reader class, which ends in a null result.
    const auto *own = dynamic_cast<const OV_SqliteRows::Statement *>(&statement);
    sqlite3 *connection = sqliteHandle(db);
    return own && connection ? OV_SqliteRows::open(connection, *own, values) : nullptr;
}

namespace {

template <typename Values>
bool runNative(const QSqlDatabase &db, const OV_NativeStatement &statement, const Values &values, QSqlError &failure)
{
    const auto *own = dynamic_cast<const OV_SqliteRows::Statement *>(&statement);
    sqlite3 *connection = sqliteHandle(db);
    // The && stops at the first missing part, so false can come back with failure untouched. The
    // numerical policy is not asked for, as it only concerns the typing of result values.
    return own && connection && OV_SqliteRows::run(connection, *own, values, failure);
}

} // namespace

bool OV_NativeRows::run(const QSqlDatabase &db, const OV_NativeStatement &statement, const QVariantList &values,
                        QSqlError &failure)
{
    return runNative(db, statement, values, failure);
}

bool OV_NativeRows::run(const QSqlDatabase &db, const OV_NativeStatement &statement,
                        const QList<const QVariant *> &values, QSqlError &failure)
{
    return runNative(db, statement, values, failure);
}

QSqlError OV_NativeRows::error() const
{
    return {};
}
