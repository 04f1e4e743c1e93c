#include "TableTestSupport.h"

#include "db/Orvelo_DB_BaseObject.h"

#include <QTime>

namespace TableTestSupport {

QString createTable(Orvelo_DB_BaseObject &table, QSqlDatabase &db)
{
    QString error = BackendFixture::exec(db, table.createTableSql(db.driverName()));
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
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
}

int countRows(QSqlDatabase &db, const QString &sqlTable, const QString &tail, const QVariantList &values)
{
    return BackendFixture::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + sqlTable + tail, values).toInt();
}

QDateTime nowToSeconds()
{
    QDateTime time = QDateTime::currentDateTime();
    time.setTime(QTime(time.time().hour(), time.time().minute(), time.time().second()));
    return time;
}

} // namespace TableTestSupport
