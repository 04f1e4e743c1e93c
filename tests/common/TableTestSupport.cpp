/*
 * Builds SQL text for test tables and runs it through BackendFixture on the connection the caller
 * passes in; nothing is kept between calls. Creating and inserting report back as text, where
 * empty means success, and stop at the first error. Inserted values pass through the dialect and
 * driver conversion first, while counting hands its values on as given.
 */
#include "TableTestSupport.h"

#include "db/OV_SqlValue.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QTime>

namespace TableTestSupport {

QString createTable(Orvelo_DB_BaseObject &table, QSqlDatabase &db)
{
    QString error = BackendFixture::exec(db, table.createTableSql(db.driverName()));
    // Once a statement has failed, the remaining index statements are passed over, so the first
    // error is the one returned.
    for (const QString &sql : table.createIndexSql()) {
        if (error.isEmpty())
            error = BackendFixture::exec(db, sql);
    }
    return error;
}

QString createNamedTable(Orvelo_DB_BaseObject &table, QSqlDatabase &db)
{
    const QString error = createTable(table, db);
    return error.isEmpty() ? error : table.tableName() + QStringLiteral(": ") + error;
}

bool isClassTable(const QString &table)
{
    return table.startsWith(QLatin1String("sys_class_"));
}

QString whereClause(const QString &condition)
{
    // The leading space lets the result follow a table name directly, as the tail of countRows,
    // which adds no space itself.
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
}

int countRows(QSqlDatabase &db, const QString &sqlTable, const QString &tail, const QVariantList &values)
{
    return BackendFixture::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + sqlTable + tail, values).toInt();
}

QDateTime nowToSeconds()
{
    QDateTime time = QDateTime::currentDateTime();
    // A QTime made of three parts has zero milliseconds, so 10:15:30.789 becomes 10:15:30.000:
    // cut, not rounded.
    time.setTime(QTime(time.time().hour(), time.time().minute(), time.time().second()));
    return time;
}

QVariantList sqlValues(const QVariantList &values, const OV_SqlDialect &dialect, const QString &driverName)
{
    const OV_SqlDriver driver(driverName);
    QVariantList bound;
    // Order and count stay as they were, which keeps each value at its placeholder.
    for (const QVariant &value : values)
        bound.append(OV_SqlValue::toSql(value, QMetaType::UnknownType, dialect, driver));
    return bound;
}

QString insertRows(QSqlDatabase &db, const OV_SqlDialect &dialect, const QString &sqlTable,
                   const QList<RowValues> &rows)
{
    constexpr qsizetype rowsPerStatement = 200;
    // 450 rows go out as 200, 200 and 50; an empty list runs no statement.
    for (qsizetype from = 0; from < rows.size(); from += rowsPerStatement) {
        const QList<RowValues> part = rows.mid(from, rowsPerStatement);
        QStringList columns;
        // The first row of the part names the columns for all its rows, so each row must hold the
        // same columns in the same order.
        for (const auto &column : part.first())
            columns.append(dialect.quote(column.first));
        const QString marks = QStringLiteral("(") + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))
                              + QStringLiteral(")");
        QVariantList values;
        for (const RowValues &row : part) {
            for (const auto &value : row)
                values.append(value.second);
        }
        // Two columns and three rows give (?,?),(?,?),(?,?) with six values, bound row by row.
        const QString error = BackendFixture::exec(db,
                                                   QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                                       .arg(sqlTable, columns.join(QLatin1Char(',')),
                                                            QStringList(part.size(), marks).join(QLatin1Char(','))),
                                                   sqlValues(values, dialect, db.driverName()));
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

} // namespace TableTestSupport
