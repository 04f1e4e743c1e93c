#include "db/OV_MariaDbRows.h"

#include "core/QtCompat.h"
#include "db/OV_SqlValueReader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QMetaType>
#include <QSqlError>

#include <mysql.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// The type Qt's MySQL driver gives a column of type and flags; invalid for
// the types left to it.
QMetaType qtType(enum_field_types type, unsigned int flags)
{
    const bool isUnsigned = flags & UNSIGNED_FLAG;
    switch (type) {
    case MYSQL_TYPE_TINY:
        return QMetaType(isUnsigned ? QMetaType::UChar : QMetaType::Char);
    case MYSQL_TYPE_SHORT:
        return QMetaType(isUnsigned ? QMetaType::UShort : QMetaType::Short);
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
        return QMetaType(isUnsigned ? QMetaType::UInt : QMetaType::Int);
    case MYSQL_TYPE_YEAR:
        return QMetaType(QMetaType::Int);
    case MYSQL_TYPE_LONGLONG:
        return QMetaType(isUnsigned ? QMetaType::ULongLong : QMetaType::LongLong);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return QMetaType(QMetaType::Double);
    case MYSQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
        return QMetaType((flags & BINARY_FLAG) ? QMetaType::QByteArray : QMetaType::QString);
    case MYSQL_TYPE_TIME: // wider than QTime: text
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET:
        return QMetaType(QMetaType::QString);
    default:
        return QMetaType();
    }
}

// The buffer of a streamed text or bytes column at most (a longer value
// grows it).
constexpr unsigned long streamedTextBuffer = 1024;

bool isBlob(enum_field_types type)
{
    return type == MYSQL_TYPE_TINY_BLOB || type == MYSQL_TYPE_BLOB || type == MYSQL_TYPE_MEDIUM_BLOB
           || type == MYSQL_TYPE_LONG_BLOB;
}

// A whole number as Qt's driver delivers a column of type delivered.
QVariant integerVariant(qint64 value, QMetaType delivered)
{
    switch (delivered.id()) {
    case QMetaType::Char:
    case QMetaType::Short:
    case QMetaType::Int:
        // Qt hands signed bytes out as int, shorts as shorts.
        return delivered.id() == QMetaType::Short ? QVariant::fromValue(short(value)) : QVariant(int(value));
    case QMetaType::UChar:
    case QMetaType::UInt:
        return QVariant(uint(value));
    case QMetaType::UShort:
        return QVariant::fromValue(ushort(value));
    case QMetaType::ULongLong:
        return QVariant(qulonglong(value));
    default:
        return QVariant(qlonglong(value));
    }
}

QDate dateOf(const MYSQL_TIME &time)
{
    return QDate(int(time.year), int(time.month), int(time.day));
}

bool sameTime(const MYSQL_TIME &a, const MYSQL_TIME &b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute
           && a.second == b.second && a.second_part == b.second_part;
}

// How the library binds a number Qt holds in place; length 0 for a type it
// does not bind that way.
struct ScalarBinding {
    enum_field_types type = MYSQL_TYPE_NULL;
    unsigned long length = 0;
    bool isUnsigned = false;
};

ScalarBinding scalarBinding(int metaType)
{
    switch (metaType) {
    case QMetaType::Int:
        return {MYSQL_TYPE_LONG, sizeof(int), false};
    case QMetaType::UInt:
        return {MYSQL_TYPE_LONG, sizeof(int), true};
    case QMetaType::Bool:
        return {MYSQL_TYPE_TINY, sizeof(bool), false};
    case QMetaType::Double:
        return {MYSQL_TYPE_DOUBLE, sizeof(double), false};
    case QMetaType::LongLong:
        return {MYSQL_TYPE_LONGLONG, sizeof(qint64), false};
    case QMetaType::ULongLong:
        return {MYSQL_TYPE_LONGLONG, sizeof(qint64), true};
    default:
        return {};
    }
}

} // namespace

struct OV_MariaDbRows::Column
{
    // How the column is fetched and handed to the value reader.
    enum class Fetch { Integer, Date, DateTime, Number, Text, Bytes };

    Fetch fetch = Fetch::Text;
    QMetaType delivered;
    my_bool isNull = 0;
    unsigned long length = 0;
    qint64 integer = 0;
    MYSQL_TIME time{};
    QByteArray buffer;
    // The date-time of the row before, reused while the column repeats it
    // (see dateTimeOf).
    MYSQL_TIME lastTime{};
    QVariant lastDateTime;
};

using Fetch = OV_MariaDbRows::Column::Fetch;

std::unique_ptr<OV_NativeRows> OV_MariaDbRows::open(st_mysql *db, const QString &sql, const QVariantList &values,
                                                    QSql::NumericalPrecisionPolicy policy, QSqlError *failure,
                                                    Reading reading)
{
    MYSQL_STMT *statement = mysql_stmt_init(db);
    if (!statement)
        return {};
    // From here on the statement is closed with the reader.
    std::unique_ptr<OV_MariaDbRows> rows(new OV_MariaDbRows(statement, policy, reading));
    const QByteArray text = sql.toUtf8();
    // A statement refused before it ran, a count of values other than the
    // markers' and a value bound otherwise stay Qt's to report.
    if (mysql_stmt_prepare(statement, text.constData(), text.size()) != 0
        || mysql_stmt_param_count(statement) != static_cast<unsigned long>(values.size())
        || mysql_stmt_field_count(statement) == 0 || !rows->execute(values, failure) || !rows->bindColumns())
        return {};
    return rows;
}

OV_MariaDbRows::OV_MariaDbRows(st_mysql_stmt *statement, QSql::NumericalPrecisionPolicy policy, Reading reading)
    : m_statement(statement)
    , m_policy(policy)
    , m_reading(reading)
{
}

OV_MariaDbRows::~OV_MariaDbRows()
{
    mysql_stmt_close(m_statement);
}

bool OV_MariaDbRows::bindValues(const QVariantList &values, std::vector<MYSQL_BIND> &binds, QList<QByteArray> &texts,
                                std::vector<char> &nulls)
{
    binds.assign(size_t(values.size()), MYSQL_BIND{});
    nulls.assign(size_t(values.size()), 0);
    texts.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        MYSQL_BIND &bind = binds[size_t(i)];
        nulls[size_t(i)] = my_bool(Qt5Compat::isNull(value));
        bind.is_null = &nulls[size_t(i)];
        void *data = const_cast<void *>(value.constData());
        const int type = value.metaType().id();
        switch (type) {
        case QMetaType::QByteArray:
        case QMetaType::QString:
            texts.append(type == QMetaType::QString ? static_cast<const QString *>(data)->toUtf8()
                                                    : *static_cast<const QByteArray *>(data));
            bind.buffer_type = type == QMetaType::QString ? MYSQL_TYPE_STRING : MYSQL_TYPE_BLOB;
            bind.buffer = const_cast<char *>(texts.constLast().constData());
            bind.buffer_length = static_cast<unsigned long>(texts.constLast().size());
            break;
        default: {
            // Numbers are bound in place; dates, times and the rest go as
            // Qt's driver converts them.
            const ScalarBinding scalar = scalarBinding(type);
            if (scalar.length == 0)
                return false;
            bind.buffer_type = scalar.type;
            bind.buffer = data;
            bind.buffer_length = scalar.length;
            bind.is_unsigned = scalar.isUnsigned;
            break;
        }
        }
    }
    return values.isEmpty() || mysql_stmt_bind_param(m_statement, binds.data()) == 0;
}

bool OV_MariaDbRows::execute(const QVariantList &values, QSqlError *failure)
{
    std::vector<MYSQL_BIND> binds;
    QList<QByteArray> texts;
    std::vector<char> nulls;
    if (!bindValues(values, binds, texts, nulls))
        return false;
    // Buffered, the longest value of each column is known before the first row.
    const my_bool maxLength = 1;
    const char *step = "Unable to execute statement";
    if (mysql_stmt_execute(m_statement) == 0) {
        step = "Unable to store statement results";
        if (m_reading == Reading::Streamed
            || (mysql_stmt_attr_set(m_statement, STMT_ATTR_UPDATE_MAX_LENGTH, &maxLength) == 0
                && mysql_stmt_store_result(m_statement) == 0))
            return true;
    }
    if (failure)
        *failure = statementError(step);
    return false;
}

QSqlError OV_MariaDbRows::statementError(const char *step) const
{
    // An error met fetching streamed rows is the connection's.
    const bool own = mysql_stmt_errno(m_statement) != 0;
    MYSQL *connection = m_statement->mysql;
    return QSqlError(QStringLiteral("QMYSQL: ") + QCoreApplication::translate("QMYSQLResult", step),
                     QString::fromLatin1(own ? mysql_stmt_error(m_statement) : mysql_error(connection)),
                     QSqlError::StatementError,
                     QString::number(own ? mysql_stmt_errno(m_statement) : mysql_errno(connection)));
}

bool OV_MariaDbRows::bindColumns()
{
    MYSQL_RES *meta = mysql_stmt_result_metadata(m_statement);
    if (!meta)
        return false;
    const unsigned int count = mysql_num_fields(meta);
    const MYSQL_FIELD *fields = mysql_fetch_fields(meta);
    m_columns.resize(count);
    m_binds.resize(count);
    bool known = true;
    for (unsigned int i = 0; i < count && known; ++i) {
        const MYSQL_FIELD &field = fields[i];
        Column &column = m_columns[i];
        MYSQL_BIND &bind = m_binds[i];
        std::memset(&bind, 0, sizeof bind);
        column.delivered = qtType(field.type, field.flags);
        known = column.delivered.isValid();
        bind.is_null = &column.isNull;
        bind.length = &column.length;
        bind.is_unsigned = (field.flags & UNSIGNED_FLAG) ? 1 : 0;
        switch (column.delivered.id()) {
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            column.fetch = Fetch::Integer;
            bind.buffer_type = MYSQL_TYPE_LONGLONG;
            bind.buffer = &column.integer;
            bind.buffer_length = sizeof column.integer;
            continue;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            column.fetch = column.delivered.id() == QMetaType::QDate ? Fetch::Date : Fetch::DateTime;
            bind.buffer_type = field.type;
            bind.buffer = &column.time;
            bind.buffer_length = sizeof column.time;
            continue;
        default:
            break;
        }
        // The rest as text.
        column.fetch = column.delivered.id() == QMetaType::Double  ? Fetch::Number
                       : column.delivered.id() == QMetaType::QString ? Fetch::Text
                                                                      : Fetch::Bytes;
        const bool blob = isBlob(field.type);
        bind.buffer_type = blob ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
        // A number's text depends on the buffer's size: Qt's; a text's and
        // bytes' the longest value's, or streamed the column's length up to
        // a bound (a longer one is fetched again).
        const unsigned long textLength = m_reading == Reading::Streamed
                                             ? std::min<unsigned long>(field.length, streamedTextBuffer)
                                             : field.max_length;
        column.buffer.resize(qsizetype(column.fetch == Fetch::Number ? field.length + 1 : textLength) + 1);
        bind.buffer = column.buffer.data();
        bind.buffer_length = static_cast<unsigned long>(column.buffer.size() - 1);
    }
    mysql_free_result(meta);
    m_size = m_reading == Reading::Streamed ? -1 : int(mysql_stmt_num_rows(m_statement));
    return known && mysql_stmt_bind_result(m_statement, m_binds.data()) == 0;
}

int OV_MariaDbRows::columnCount() const
{
    return int(m_columns.size());
}

bool OV_MariaDbRows::next()
{
    const int fetched = mysql_stmt_fetch(m_statement);
    if (fetched == 0 || (fetched == MYSQL_DATA_TRUNCATED && fetchTruncated()))
        return true;
    // An error ends the rows, as in Qt's driver; streamed, it is the error
    // Qt's driver meets storing them (or fetching a value it cannot hold).
    if (fetched != MYSQL_NO_DATA && m_reading == Reading::Streamed)
        m_error = statementError(fetched == 1 ? "Unable to store statement results" : "Unable to fetch data");
    return false;
}

bool OV_MariaDbRows::fetchTruncated()
{
    bool grown = false;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        Column &column = m_columns[i];
        MYSQL_BIND &bind = m_binds[i];
        if (column.isNull || column.buffer.isEmpty() || column.length <= bind.buffer_length)
            continue;
        column.buffer.resize(qsizetype(column.length) + 1);
        bind.buffer = column.buffer.data();
        bind.buffer_length = column.length;
        if (mysql_stmt_fetch_column(m_statement, &bind, unsigned(i), 0) != 0)
            return false;
        grown = true;
    }
    // The rows after this one are fetched into the grown buffers.
    return grown && mysql_stmt_bind_result(m_statement, m_binds.data()) == 0;
}

const QVariant &OV_MariaDbRows::dateTimeOf(int index)
{
    Column &column = m_columns[size_t(index)];
    if (!column.lastDateTime.isValid() || !sameTime(column.time, column.lastTime)) {
        // A local time asks the C library for the zone: the value of the
        // other date-time column read before is taken when it is the same.
        const Column *before = m_lastDateTimeColumn < 0 || m_lastDateTimeColumn == index
                                   ? nullptr
                                   : &m_columns[size_t(m_lastDateTimeColumn)];
        if (before && before->lastDateTime.isValid() && sameTime(column.time, before->lastTime)) {
            column.lastDateTime = before->lastDateTime;
        } else {
            column.lastDateTime = QVariant(QDateTime(
                dateOf(column.time), QTime(int(column.time.hour), int(column.time.minute),
                                           int(column.time.second), int(column.time.second_part / 1000))));
        }
        column.lastTime = column.time;
    }
    m_lastDateTimeColumn = index;
    return column.lastDateTime;
}

bool OV_MariaDbRows::isNull(int column)
{
    return m_columns[size_t(column)].isNull;
}

QVariant OV_MariaDbRows::value(int index, OV_SqlValueReader &reader)
{
    Column &column = m_columns[size_t(index)];
    if (column.isNull)
        return reader.takeNull(column.delivered, index);
    switch (column.fetch) {
    case Fetch::Integer:
        if (column.delivered.id() == QMetaType::LongLong)
            return reader.takeInteger(column.integer, index);
        return reader.take(integerVariant(column.integer, column.delivered), index);
    case Fetch::Date:
        return reader.take(QVariant(dateOf(column.time)), index);
    case Fetch::DateTime:
        return reader.take(QVariant(dateTimeOf(index)), index);
    case Fetch::Number: {
        const char *text = column.buffer.constData();
        double number = 0;
        const auto [end, error] = std::from_chars(text, text + column.length, number);
        const bool parsed = error == std::errc() && end == text + column.length;
        // High precision: Qt hands the text out, read as this double by a
        // column of doubles.
        if (m_policy == QSql::HighPrecision) {
            if (parsed && reader.columnType(index) == QMetaType::Double)
                return QVariant(number);
            return reader.takeText(QString::fromLatin1(text, qsizetype(column.length)), index);
        }
        bool ok = parsed;
        if (!parsed)
            number = QString::fromLatin1(text, qsizetype(column.length)).toDouble(&ok);
        return ok ? reader.takeDouble(number, index) : reader.take(QVariant(), index);
    }
    case Fetch::Text:
        return reader.takeText(QString::fromUtf8(column.buffer.constData(), qsizetype(column.length)), index);
    case Fetch::Bytes:
        return reader.takeBytes(column.buffer.constData(), qsizetype(column.length), index);
    }
    return {};
}
