#include "publishing/OV_DbQueryTask.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

OV_DbQueryTask::OV_DbQueryTask(const Orvelo_DB_Connection &connection, const QString &sql, const QVariantList &values)
    : m_connection(connection)
    , m_sql(sql)
    , m_values(values)
{
}

void OV_DbQueryTask::run()
{
    Orvelo_DB_Connection own = m_connection;
    const QString cloneName = own.cloneConnection();
    if (cloneName.isEmpty()) {
        emit taskFinished(false, own.lastError());
        return;
    }
    QList<QVariantList> rows;
    QString error;
    {
        QSqlQuery query(own.database());
        query.setForwardOnly(true);
        if (!query.prepare(m_sql)) {
            error = query.lastError().text();
        } else {
            for (const QVariant &value : std::as_const(m_values))
                query.addBindValue(value);
            if (!query.exec()) {
                error = query.lastError().text();
            } else {
                while (query.next()) {
                    const QSqlRecord record = query.record();
                    QVariantList row;
                    row.reserve(record.count());
                    for (int i = 0; i < record.count(); ++i)
                        row.append(query.value(i));
                    rows.append(row);
                }
                if (query.lastError().isValid())
                    error = query.lastError().text();
            }
        }
    }
    own = Orvelo_DB_Connection();
    QSqlDatabase::removeDatabase(cloneName);
    if (error.isEmpty())
        emit rowsLoaded(rows);
    emit taskFinished(error.isEmpty(), error);
}
