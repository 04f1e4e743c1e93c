/*
 * Reads the whole result of one prepared statement over a connection of its own and hands it on in
 * a single signal. Qt allows a connection to be used just in the thread that made it, so the clone
 * is created in execute and not in the constructor. Teardown runs in a fixed order: query,
 * database handle, wrapper, connection name. A failed or cancelled read emits no rows.
 */
#include "media/OV_DbQueryTask.h"

#include "db/ORV_Db_Controller.h"
#include "db/Orvelo_DB_Connection.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

OV_DbQueryTask::OV_DbQueryTask(const QString &sql, const QVariantList &bindValues, QObject *parent)
    : OV_WorkerTask(parent)
    , m_sql(sql)
    , m_bindValues(bindValues)
{
    // A queued signal between threads can copy its argument only if the type is registered.
    qRegisterMetaType<QList<QVariantList>>("QList<QVariantList>");
}

bool OV_DbQueryTask::execute(QString &error)
{
    auto *own = new Orvelo_DB_Connection(ORV_Db_Controller::instance()->connection());
    const QString cloneName = own->cloneConnection();
    if (cloneName.isEmpty()) {
        delete own;
        error = QCoreApplication::translate("OV_DbQueryTask",
                                            "could not open a database connection for the background query");
        return false;
    }
    QList<QVariantList> rows;
    bool ok = false;
    {
        // The block destroys the query before its connection is removed; Qt requires that no query
        // is left by then.
        QSqlQuery query(own->database());
        query.setForwardOnly(true);
        if (!query.prepare(m_sql)) {
            error = query.lastError().text();
        } else {
            for (const QVariant &value : std::as_const(m_bindValues))
                query.addBindValue(value);
            if (!query.exec()) {
                error = query.lastError().text();
            } else {
                const int columns = query.record().count();
                while (!isCancelled() && query.next()) {
                    QVariantList row;
                    row.reserve(columns);
                    for (int i = 0; i < columns; ++i)
                        row.append(query.value(i));
                    rows.append(row);
                }
                // next() returns false at the end and on an error alike, and lastError tells the
                // two apart.
                if (query.lastError().isValid()) {
                    error = query.lastError().text();
                    ok = false;
                } else {
                    // A cancelled read returns false with an empty error text.
                    ok = !isCancelled();
                }
            }
        }
        query.finish();
    }
    {
        // The false keeps a closed connection from being opened again. The block ends this handle
        // before removeDatabase.
        QSqlDatabase clone = QSqlDatabase::database(cloneName, false);
        clone.close();
    }
    delete own;
    QSqlDatabase::removeDatabase(cloneName);
    if (ok)
        Q_EMIT rowsLoaded(rows);
    return ok;
}
