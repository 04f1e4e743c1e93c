#include "db/OV_SqliteRows.h"

#include "core/OV_DateTimeText.h"
#include "core/QtCompat.h"
#include "db/OV_SqlValueReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QMetaType>
#include <QScopeGuard>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <cstring>

namespace {

// Binds value at position (from 1) as Qt's SQLite driver binds it; false for
// the other types it formats itself (times, date-times, the rest as text),
// left to it.
// The value and *arena outlive the statement's bindings: bytes stay where
// they are, ASCII text is narrowed to *arena (its size at least) and *arena
// moves past it.
bool bindAsQt(sqlite3_stmt *statement, int position, const QVariant &value, char **arena)
{
    if (Qt5Compat::isNull(value))
        return sqlite3_bind_null(statement, position) == SQLITE_OK;
    switch (value.metaType().id()) {
    case QMetaType::QByteArray: {
        const QByteArray *bytes = static_cast<const QByteArray *>(value.constData());
        return sqlite3_bind_blob(statement, position, bytes->constData(), int(bytes->size()), SQLITE_STATIC)
               == SQLITE_OK;
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, position, value.toInt()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(statement, position, value.toDouble()) == SQLITE_OK;
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, position, value.toLongLong()) == SQLITE_OK;
    case QMetaType::QString: {
        const QString *text = static_cast<const QString *>(value.constData());
        // ASCII goes in as the file's UTF-8 as it is: the same bytes as
        // from UTF-16, without SQLite converting each value on its own.
        const qsizetype size = text->size();
        char *ascii = *arena;
        // constData(): utf16() would copy a raw-data string in place.
        const QChar *units = text->constData();
        qsizetype i = 0;
        for (; i < size && units[i].unicode() < 0x80; ++i)
            ascii[i] = char(units[i].unicode());
        if (i == size) {
            *arena += size;
            return sqlite3_bind_text(statement, position, ascii, int(size), SQLITE_STATIC) == SQLITE_OK;
        }
        return sqlite3_bind_text16(statement, position, text->unicode(), int(size * sizeof(QChar)), SQLITE_STATIC)
               == SQLITE_OK;
    }
    case QMetaType::QDate: {
        // As Qt's driver binds a date: its text (ISO form).
        const QString text = OV_DateTimeText::isoDate(*static_cast<const QDate *>(value.constData()));
        return sqlite3_bind_text16(statement, position, text.utf16(), int(text.size() * sizeof(QChar)),
                                   SQLITE_TRANSIENT)
               == SQLITE_OK;
    }
    default:
        return false;
    }
}

// Whether QString::fromUtf8 gives of bytes (a column's UTF-8) what SQLite's
// UTF-16 of them holds: for valid UTF-8 without a leading byte order mark
// (Qt skips it) and without U+FFFE or U+FFFF (SQLite reads them as U+FFFD).
bool decodesAlike(QByteArrayView bytes)
{
    if (!bytes.isValidUtf8() || bytes.startsWith("\xEF\xBB\xBF"))
        return false;
    const char *end = bytes.data() + bytes.size();
    for (const char *p = bytes.data(); (p = static_cast<const char *>(std::memchr(p, '\xEF', size_t(end - p))));
         ++p) {
        if (end - p >= 3 && p[1] == '\xBF' && (p[2] == '\xBE' || p[2] == '\xBF'))
            return false;
    }
    return true;
}

// The value of a list of values or of one of pointers to them.
const QVariant &valueAt(const QVariantList &values, qsizetype i)
{
    return values.at(i);
}

const QVariant &valueAt(const QList<const QVariant *> &values, qsizetype i)
{
    return *values.at(i);
}

// Room for the ASCII texts of values that bindAll narrows into an arena.
template <typename Values>
qsizetype textArenaSize(const Values &values)
{
    qsizetype size = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant &value = valueAt(values, i);
        if (value.metaType().id() == QMetaType::QString)
            size += static_cast<const QString *>(value.constData())->size();
    }
    return size;
}

// bindAsQt of every value in turn, the texts narrowed to arena (of
// textArenaSize(values) at least); values and arena outlive the bindings.
template <typename Values>
bool bindAll(sqlite3_stmt *statement, const Values &values, char *arena)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (!bindAsQt(statement, int(i + 1), valueAt(values, i), &arena))
            return false;
    }
    return true;
}

// Binds values to statement (prepared on db, not stepping) and steps it to
// its end; as OV_SqliteRows::run.
template <typename Values>
bool runBound(sqlite3 *db, sqlite3_stmt *handle, const Values &values, QSqlError &failure,
              QSqlError (*stepError)(sqlite3 *, int))
{
    if (sqlite3_db_handle(handle) != db || sqlite3_stmt_busy(handle)
        || sqlite3_bind_parameter_count(handle) != values.size())
        return false;
    // The values outlive the bindings, cleared before the texts' arena goes.
    QVarLengthArray<char, 4096> texts(textArenaSize(values));
    const auto clear = qScopeGuard([handle]() {
        sqlite3_reset(handle);
        sqlite3_clear_bindings(handle);
    });
    if (!bindAll(handle, values, texts.data()))
        return false;
    int step = SQLITE_ROW;
    while (step == SQLITE_ROW)
        step = sqlite3_step(handle);
    if (step != SQLITE_DONE)
        failure = stepError(db, step);
    return true;
}

} // namespace

OV_SqliteRows::Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

std::unique_ptr<OV_SqliteRows::Statement> OV_SqliteRows::prepare(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    const void *tail = nullptr;
    const int size = int((sql.size() + 1) * sizeof(QChar));
    const int prepared = sqlite3_prepare16_v2(db, sql.constData(), size, &statement, &tail);
    // From here on the statement is finalized with its holder.
    auto held = std::make_unique<Statement>(statement);
    // Qt refuses a second statement: its error stays its own.
    if (prepared != SQLITE_OK || !statement
        || (tail && !QString(static_cast<const QChar *>(tail)).trimmed().isEmpty()))
        return {};
    return held;
}

std::unique_ptr<OV_NativeRows> OV_SqliteRows::open(sqlite3 *db, const QString &sql, const QVariantList &values)
{
    std::unique_ptr<Statement> statement = prepare(db, sql);
    if (!statement)
        return {};
    // From here on the statement is finalized with the reader.
    std::unique_ptr<OV_SqliteRows> rows(new OV_SqliteRows(statement->release(), true));
    if (!rows->start(values))
        return {};
    return rows;
}

std::unique_ptr<OV_NativeRows> OV_SqliteRows::open(sqlite3 *db, const Statement &statement,
                                                   const QVariantList &values)
{
    if (sqlite3_db_handle(statement.handle()) != db)
        return {};
    return openPrepared(statement.handle(), values);
}

std::unique_ptr<OV_NativeRows> OV_SqliteRows::openPrepared(sqlite3_stmt *statement, const QVariantList &values)
{
    if (!statement || sqlite3_stmt_busy(statement))
        return {};
    std::unique_ptr<OV_SqliteRows> rows(new OV_SqliteRows(statement, false));
    if (!rows->start(values))
        return {};
    return rows;
}

QSqlError OV_SqliteRows::stepError(sqlite3 *db, int step)
{
    // As Qt's driver reports a failed step.
    return QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
                     QString(static_cast<const QChar *>(sqlite3_errmsg16(db))), QSqlError::ConnectionError,
                     QString::number(step));
}

bool OV_SqliteRows::run(sqlite3 *db, const Statement &statement, const QVariantList &values, QSqlError &failure)
{
    return runBound(db, statement.handle(), values, failure, &stepError);
}

bool OV_SqliteRows::run(sqlite3 *db, const Statement &statement, const QList<const QVariant *> &values,
                        QSqlError &failure)
{
    return runBound(db, statement.handle(), values, failure, &stepError);
}

bool OV_SqliteRows::start(const QVariantList &values)
{
    // Qt refuses a count of values other than the markers'.
    if (sqlite3_bind_parameter_count(m_statement) != values.size())
        return false;
    // The values and the texts' arena are held until the bindings are
    // cleared (in the destructor): SQLite copies none of them.
    m_values = values;
    m_texts.resize(textArenaSize(values));
    if (!bindAll(m_statement, m_values, m_texts.data()))
        return false;
    // As QSqlQuery::exec, the first step comes now: its failure is Qt's to report.
    m_step = sqlite3_step(m_statement);
    if (m_step != SQLITE_ROW && m_step != SQLITE_DONE)
        return false;
    m_columns = sqlite3_column_count(m_statement);
    return true;
}

OV_SqliteRows::OV_SqliteRows(sqlite3_stmt *statement, bool owned)
    : m_statement(statement), m_owned(owned)
{
}

OV_SqliteRows::~OV_SqliteRows()
{
    if (m_owned) {
        sqlite3_finalize(m_statement);
        return;
    }
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

bool OV_SqliteRows::next()
{
    if (m_done)
        return false;
    int step = m_step;
    m_step = 0;
    if (step == 0)
        step = sqlite3_step(m_statement);
    m_done = step != SQLITE_ROW;
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        m_error = stepError(sqlite3_db_handle(m_statement), step);
    m_cellColumn = -1;
    return !m_done;
}

bool OV_SqliteRows::isNull(int column)
{
    m_cell = sqlite3_column_value(m_statement, column);
    m_cellColumn = column;
    return sqlite3_value_type(m_cell) == SQLITE_NULL;
}

QVariant OV_SqliteRows::value(int column, OV_SqlValueReader &reader)
{
    // One call of the statement (which takes the connection's lock) per
    // cell; the connection serves one thread, so its value is read unlocked.
    sqlite3_value *cell = column == m_cellColumn ? m_cell : sqlite3_column_value(m_statement, column);
    m_cellColumn = -1;
    switch (sqlite3_value_type(cell)) {
    case SQLITE_NULL:
        return reader.takeNull(QMetaType::fromType<QString>(), column);
    case SQLITE_INTEGER:
        return reader.takeInteger(sqlite3_value_int64(cell), column);
    case SQLITE_FLOAT:
        return reader.takeDouble(sqlite3_value_double(cell), column);
    case SQLITE_BLOB: {
        const char *data = static_cast<const char *>(sqlite3_value_blob(cell));
        return reader.takeBytes(data, sqlite3_value_bytes(cell), column);
    }
    default: {
        // The UTF-8 SQLite holds decoded here is quicker than its UTF-16.
        const QByteArrayView utf8(sqlite3_value_text(cell), sqlite3_value_bytes(cell));
        // A date or time column mostly repeats the text of the row before.
        if (const QVariant *same = reader.sameText(column, utf8))
            return *same;
        if (decodesAlike(utf8)) {
            QVariant value = reader.takeText(QString::fromUtf8(utf8), column);
            reader.keepText(column, utf8, value);
            return value;
        }
        const QChar *text = static_cast<const QChar *>(sqlite3_value_text16(cell));
        const int bytes = sqlite3_value_bytes16(cell);
        return reader.takeText(QString(text, bytes / qsizetype(sizeof(QChar))), column);
    }
    }
}
