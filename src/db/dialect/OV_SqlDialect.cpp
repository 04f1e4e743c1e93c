#include "db/dialect/OV_SqlDialect.h"

#include "core/QtCompat.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_MySqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/dialect/OV_SqlServerDialect.h"
#include "db/dialect/OV_SqliteDialect.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <optional>

namespace {

std::atomic<int> currentKind{OV_SqlDialect::MySql};

// The server kind a name tells (an ODBC driver name or a server's own
// description), if any.
std::optional<OV_SqlDialect::Kind> kindOfServerName(const QString &name)
{
    const QString n = name.toLower();
    if (n.contains(QLatin1String("sql server")) || n.contains(QLatin1String("sqlserver"))
        || n.contains(QLatin1String("freetds")) || n.contains(QLatin1String("mssql")))
        return OV_SqlDialect::SqlServer;
    if (n.contains(QLatin1String("mariadb")) || n.contains(QLatin1String("mysql")))
        return OV_SqlDialect::MySql;
    if (n.contains(QLatin1String("sqlite")))
        return OV_SqlDialect::Sqlite;
    return std::nullopt;
}

} // namespace

OV_SqlDialect::~OV_SqlDialect() = default;

const OV_SqlDialect &OV_SqlDialect::dialect(Kind kind)
{
    static const OV_MySqlDialect mySql;
    static const OV_SqliteDialect sqlite;
    static const OV_SqlServerDialect sqlServer;
    switch (kind) {
    case Sqlite:
        return sqlite;
    case SqlServer:
        return sqlServer;
    case MySql:
        break;
    }
    return mySql;
}

const OV_SqlDialect &OV_SqlDialect::sqlDialect()
{
    return dialect(static_cast<Kind>(currentKind.load(std::memory_order_acquire)));
}

void OV_SqlDialect::setSqlDialect(Kind kind)
{
    currentKind.store(kind, std::memory_order_release);
}

OV_SqlDialect::Kind OV_SqlDialect::chooseKind(const QString &qtDriverName,
                                              const QString &connectionText,
                                              const QString &reportedServer)
{
    return chooseKind(qtDriverName, OV_ConnectionText::parse(connectionText), reportedServer);
}

OV_SqlDialect::Kind OV_SqlDialect::chooseKind(const QString &qtDriverName,
                                              const OV_ConnectionText &text,
                                              const QString &reportedServer)
{
    const QString driver = qtDriverName.trimmed().toUpper();
    if (text.form() == OV_ConnectionText::Odbc || driver == QLatin1String("QODBC")) {
        if (const auto kind = kindOfServerName(reportedServer))
            return *kind;
        if (const auto kind = kindOfServerName(text.driver()))
            return *kind;
        return SqlServer;
    }
    if (driver == QLatin1String("QSQLITE"))
        return Sqlite;
    if (driver == QLatin1String("QMYSQL") || driver == QLatin1String("QMARIADB"))
        return MySql;
    if (driver.isEmpty() && text.form() == OV_ConnectionText::Sqlite)
        return Sqlite;
    return MySql;
}

QString OV_SqlDialect::reportedServer(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return QString();
    switch (db.driver()->dbmsType()) {
    case QSqlDriver::MSSqlServer:
        return QStringLiteral("Microsoft SQL Server");
    case QSqlDriver::MySqlServer:
        return QStringLiteral("MySQL");
    case QSqlDriver::SQLite:
        return QStringLiteral("SQLite");
    default:
        break;
    }
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT @@VERSION")) && query.next())
        return query.value(0).toString();
    return QString();
}

QString OV_SqlDialect::quote(const QString &identifier) const
{
    const QString q(identifierQuote());
    QString inner = identifier;
    inner.replace(q, q + q);
    return q + inner + q;
}

QString OV_SqlDialect::qualified(const QString &schema, const QString &name) const
{
    if (schema.isEmpty())
        return quote(name);
    return quote(schema) + QLatin1Char('.') + quote(name);
}

QString OV_SqlDialect::quotedList(const QStringList &names) const
{
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString &name : names)
        quoted << quote(name);
    return quoted.join(QLatin1Char(','));
}

QString OV_SqlDialect::defaultClause(const QVariant &defaultValue) const
{
    if (Qt5Compat::isNull(defaultValue))
        return QString();
    switch (defaultValue.metaType().id()) {
    case QMetaType::Bool:
        return QStringLiteral(" DEFAULT ") + booleanLiteral(defaultValue.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QStringLiteral(" DEFAULT ") + QString::number(defaultValue.toLongLong());
    default:
        return QString();
    }
}

QString OV_SqlDialect::foreignKeyActionWord(int action) const
{
    switch (action) {
    case NoAction:
        return QStringLiteral("NO ACTION");
    case Cascade:
        return QStringLiteral("CASCADE");
    case Restrict:
        return QStringLiteral("RESTRICT");
    case SetNull:
        return QStringLiteral("SET NULL");
    default:
        return QString();
    }
}

QVariant OV_SqlDialect::uuidValue(const QUuid &uuid) const
{
    if (uuidAsText())
        return uuid.toString(QUuid::WithoutBraces);
    return uuid.toRfc4122();
}

QUuid OV_SqlDialect::variantToUuid(const QVariant &value)
{
    if (Qt5Compat::isNull(value))
        return QUuid();
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return QUuid::fromString(value.toString());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        if (bytes.size() == 16)
            return QUuid::fromRfc4122(bytes);
        return QUuid::fromString(QString::fromUtf8(bytes));
    }
    default:
        return value.value<QUuid>();
    }
}

QString OV_SqlDialect::columnSql(const QSqlField &field, bool withDefault) const
{
    QString text = quote(field.name()) + QLatin1Char(' ')
                   + columnType(static_cast<QMetaType::Type>(field.metaType().id()), field.length());
    if (field.requiredStatus() == QSqlField::Required)
        text += QStringLiteral(" not null");
    if (withDefault)
        text += defaultClause(field.defaultValue());
    return text;
}

QString OV_SqlDialect::keyColumnSql(const Table &, const QSqlField &field) const
{
    QString text = columnSql(field);
    if (field.isAutoValue())
        text += QLatin1Char(' ') + autoIncrementKeyword();
    return text;
}

QString OV_SqlDialect::keyClause(const Table &table) const
{
    QStringList names;
    for (const QSqlField &key : table.keyColumns) {
        if (!key.name().isEmpty())
            names << key.name();
    }
    if (names.isEmpty())
        return QString();
    return QStringLiteral(", PRIMARY KEY (") + quotedList(names) + QLatin1Char(')');
}

QString OV_SqlDialect::foreignKeyName(const ForeignKey &) const
{
    return QString();
}

QString OV_SqlDialect::foreignKeyClause(const ForeignKey &key) const
{
    QString text = QStringLiteral(", ") + foreignKeyName(key) + QStringLiteral("FOREIGN KEY (")
                   + quotedList(key.columns) + QStringLiteral(") REFERENCES ")
                   + quote(key.referenceTable) + QStringLiteral(" (")
                   + quotedList(key.referenceColumns) + QLatin1Char(')');
    const QString onDelete = foreignKeyActionWord(key.onDelete);
    if (!onDelete.isEmpty())
        text += QStringLiteral(" ON DELETE ") + onDelete;
    const QString onUpdate = foreignKeyActionWord(key.onUpdate);
    if (!onUpdate.isEmpty())
        text += QStringLiteral(" ON UPDATE ") + onUpdate;
    return text;
}

QString OV_SqlDialect::createTablePrefix(const Table &table) const
{
    return table.ifNotExists ? QStringLiteral("CREATE TABLE IF NOT EXISTS ")
                             : QStringLiteral("CREATE TABLE ");
}

QString OV_SqlDialect::createTableSql(const Table &table) const
{
    QStringList parts;
    QStringList keyNames;
    for (QSqlField key : table.keyColumns) {
        if (key.name().isEmpty())
            continue;
        // SQLite would take NULL in a key column that does not say otherwise.
        key.setRequiredStatus(QSqlField::Required);
        parts << keyColumnSql(table, key);
        keyNames << key.name();
    }
    for (const QSqlField &column : table.columns) {
        if (!keyNames.contains(column.name()))
            parts << columnSql(column);
    }
    QString text = createTablePrefix(table) + qualified(table.schema, table.name)
                   + QStringLiteral(" (") + parts.join(QLatin1Char(',')) + keyClause(table);
    for (const ForeignKey &key : table.foreignKeys)
        text += foreignKeyClause(key);
    if (indexesInCreateTable()) {
        for (const Index &index : table.indexes) {
            text += (index.unique ? QStringLiteral(",UNIQUE INDEX ") : QStringLiteral(",INDEX "))
                    + quote(index.index.name()) + QLatin1Char(' ') + indexColumnsSql(index.index);
        }
    }
    return text + QLatin1Char(')');
}

QString OV_SqlDialect::indexColumnsSql(const QSqlIndex &index) const
{
    QStringList columns;
    for (int i = 0; i < index.count(); ++i) {
        columns << quote(index.fieldName(i))
                       + (index.isDescending(i) ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    return QLatin1Char('(') + columns.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString OV_SqlDialect::createIndexSql(const QString &schema, const QString &table,
                                      const QSqlIndex &index, bool unique) const
{
    return QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString())
           + QStringLiteral("INDEX ") + indexTarget(schema, table, index.name())
           + QLatin1Char(' ') + indexColumnsSql(index);
}

QString OV_SqlDialect::indexTarget(const QString &schema, const QString &table,
                                   const QString &indexName) const
{
    return quote(indexName) + QStringLiteral(" ON ") + qualified(schema, table);
}

QString OV_SqlDialect::dropTableSql(const QString &schema, const QString &table) const
{
    return QStringLiteral("DROP TABLE ") + qualified(schema, table);
}

QString OV_SqlDialect::setFromSourceSql(const QString &targetReference,
                                        const QString &sourceReference,
                                        const QStringList &columns) const
{
    const QString target = targetReference.isEmpty() ? QString() : targetReference + QLatin1Char('.');
    QStringList parts;
    for (const QString &column : columns)
        parts << target + quote(column) + QLatin1Char('=') + sourceReference + QLatin1Char('.') + quote(column);
    return parts.join(QLatin1Char(','));
}

QString OV_SqlDialect::assignmentsSql(const QString &targetReference,
                                      const QList<Assignment> &assignments) const
{
    const QString target = targetReference.isEmpty() ? QString() : targetReference + QLatin1Char('.');
    QStringList parts;
    for (const Assignment &a : assignments)
        parts << target + quote(a.column) + QLatin1Char('=') + a.expression;
    return parts.join(QLatin1Char(','));
}

QString OV_SqlDialect::matchSourceSql(const QString &targetReference,
                                      const QString &sourceReference,
                                      const QStringList &matchColumns,
                                      const QStringList &sourceFilterColumns) const
{
    QStringList conditions;
    for (const QString &column : matchColumns) {
        conditions << targetReference + QLatin1Char('.') + quote(column) + QLatin1Char('=')
                          + sourceReference + QLatin1Char('.') + quote(column);
    }
    for (const QString &column : sourceFilterColumns)
        conditions << sourceReference + QLatin1Char('.') + quote(column) + QStringLiteral("=?");
    return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

QString OV_SqlDialect::withoutBlanks(const QString &expression) const
{
    return QStringLiteral("TRIM(REPLACE(") + expression + QStringLiteral(", CHAR(9), ' '))");
}

bool OV_SqlDialect::isBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
}

QString OV_SqlDialect::regexpOperator(bool negated) const
{
    return negated ? QStringLiteral(" NOT REGEXP ") : QStringLiteral(" REGEXP ");
}

int OV_SqlDialect::boundValueLimit(const OV_SqlDriver &driver) const
{
    const int driverLimit = driver.maxBoundValues();
    return driverLimit > 0 ? qMin(maxBoundValues(), driverLimit) : maxBoundValues();
}

int OV_SqlDialect::keysPerStatement(const OV_SqlDriver &driver, int otherValues) const
{
    return qMax(1, qMin(maxKeysPerStatement, boundValueLimit(driver) - otherValues));
}

QList<OV_SqlDialect::Statement> OV_SqlDialect::sessionStatements(const QString &,
                                                                 const QString &) const
{
    return {};
}

bool OV_SqlDialect::isInternalTable(const QString &) const
{
    return false;
}

QStringList OV_SqlDialect::errorCodes(const QSqlError &error)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    return error.nativeErrorCode().split(separators, Qt::SkipEmptyParts);
}
