#include "db/OV_NativeRows.h"

#include "db/OV_SqliteRows.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <atomic>

namespace {

std::atomic<bool> nativeAllowed{true};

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
    const QSqlDriver *driver = db.driver();
    return allowed() && driver && qstrcmp(driver->handle().typeName(), "sqlite3*") == 0;
}

std::unique_ptr<OV_NativeRows> OV_NativeRows::open(const QSqlDatabase &db, const QString &sql,
                                                   const QVariantList &values)
{
    const QSqlDriver *driver = db.driver();
    if (!allowed() || !driver || !driver->isOpen())
        return {};
    // The readers type floating-point values as doubles, as the drivers do
    // under the default policies.
    const QSql::NumericalPrecisionPolicy policy = driver->numericalPrecisionPolicy();
    if (policy != QSql::LowPrecisionDouble && policy != QSql::HighPrecision)
        return {};
    const QVariant handle = driver->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
        return connection ? OV_SqliteRows::open(connection, sql, values) : nullptr;
    }
    return {};
}
