#include "db/dialect/OV_SqlDriver.h"

#include "core/OV_DateTimeText.h"
#include "core/QtCompat.h"

#include <QByteArray>
#include <QSqlDriver>

#include <mysql.h>
#include <poll.h>

OV_SqlDriver::OV_SqlDriver(const QString &qtDriverName)
    : m_name(qtDriverName.trimmed().toUpper())
    , m_odbc(m_name == QLatin1String("QODBC"))
    , m_sqlite(m_name == QLatin1String("QSQLITE"))
{
}

bool OV_SqlDriver::isOdbc() const
{
    return m_odbc;
}

bool OV_SqlDriver::reusesPreparedStatements() const
{
    return !isOdbc();
}

int OV_SqlDriver::maxBoundValues() const
{
    // ODBC numbers parameters in a 16-bit field; MariaDB's ODBC driver fails
    // from 32768 on.
    return isOdbc() ? 32767 : 0;
}

int OV_SqlDriver::efficientBoundValues() const
{
    return m_sqlite ? 1000 : 0;
}

bool OV_SqlDriver::checksConnectionBeforeUse() const
{
    return m_name == QLatin1String("QMYSQL") || m_name == QLatin1String("QMARIADB");
}

MYSQL *OV_SqlDriver::mysqlHandle(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    if (!driver)
        return nullptr;
    // Qt's MySQL driver hands its client handle out as "MYSQL*", which
    // Qt 6 names by the struct behind the typedef.
    const QVariant handle = driver->handle();
    if (qstrcmp(handle.typeName(), "st_mysql*") != 0 && qstrcmp(handle.typeName(), "MYSQL*") != 0)
        return nullptr;
    return *static_cast<MYSQL *const *>(handle.constData());
}

bool OV_SqlDriver::sessionSocketQuiet(const QSqlDatabase &db)
{
    MYSQL *mysql = mysqlHandle(db);
    if (!mysql)
        return false;
    const my_socket socket = mysql_get_socket(mysql);
    if (socket < 0)
        return false;
    pollfd probe{socket, POLLIN | POLLPRI | POLLRDHUP, 0};
    return ::poll(&probe, 1, 0) == 0;
}

QVariant OV_SqlDriver::bindValue(const QVariant &value, OV_SqlDialect::Kind server) const
{
    if (m_sqlite) {
        if (value.metaType().id() != QMetaType::QDateTime)
            return value;
        // A null or invalid date-time keeps the driver's own handling (NULL,
        // empty text), as does one Qt writes no ISO text for.
        const QDateTime *dateTime = static_cast<const QDateTime *>(value.constData());
        if (!dateTime->isValid())
            return value;
        const QString text = OV_DateTimeText::isoRepeated(*dateTime);
        return text.isEmpty() ? value : QVariant(text);
    }
    if (!m_odbc || server != OV_SqlDialect::MySql || value.metaType().id() != QMetaType::QString)
        return value;
    if (Qt5Compat::isNull(value))
        return QVariant(QMetaType(QMetaType::QByteArray));
    return value.toString().toUtf8();
}

QVariant OV_SqlDriver::readValue(const QVariant &value, QMetaType::Type columnType)
{
    if (columnType != QMetaType::QString || value.metaType().id() != QMetaType::QByteArray)
        return value;
    if (Qt5Compat::isNull(value))
        return QVariant(QMetaType(QMetaType::QString));
    return QString::fromUtf8(value.toByteArray());
}
