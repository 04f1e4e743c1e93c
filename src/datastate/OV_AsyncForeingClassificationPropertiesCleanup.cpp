/*
 * Runs the properties clean-up synchronously inside run(), on connections that exist only for that
 * call. The constructor merely keeps the source handle, so the assortment id has to be set before
 * the job is started. run() clones the connections, relays the worker's signals through its own,
 * and takes the connections down again once the worker is gone.
 */
#include "datastate/OV_AsyncForeingClassificationPropertiesCleanup.h"

#include "datastate/OV_AsyncPropertiesCleanupWorker.h"

#include <QMetaType>
#include <QSqlDatabase>

OV_AsyncForeingClassificationPropertiesCleanup::OV_AsyncForeingClassificationPropertiesCleanup(
    const Orvelo_DB_Connection &connection)
    : m_connection(connection)
{
    // The lists of finished travel through queued connections.
    qRegisterMetaType<QList<QString>>("QList<QString>");
    setAutoDelete(true);
}

void OV_AsyncForeingClassificationPropertiesCleanup::run()
{
    // Qt allows a database connection to be used only in the thread that opened it, so the cloning
    // happens here and not in the constructor.
    Orvelo_DB_Connection own = m_connection;
    const QString mainName = own.cloneConnection();
    // An empty name here does not stop the run; it only skips the removal at the end.
    const QString className = mainName.isEmpty() ? QString() : own.cloneEclassConnection();
    if (mainName.isEmpty()) {
        emit error(tr("No database connection: %1").arg(own.lastError()));
        return;
    }
    {
        // The block destroys the worker, and the connection copy it holds, before the connections
        // are removed below.
        OV_AsyncPropertiesCleanupWorker worker;
        // Direct, because this object belongs to the thread that created it: an automatic
        // connection would queue the relay there, and the pool may delete the job before it is
        // delivered.
        connect(&worker, &OV_AsyncPropertiesCleanupWorker::setMax, this,
                &OV_AsyncForeingClassificationPropertiesCleanup::setMax, Qt::DirectConnection);
        connect(&worker, &OV_AsyncPropertiesCleanupWorker::setLabel, this,
                &OV_AsyncForeingClassificationPropertiesCleanup::setLabel, Qt::DirectConnection);
        connect(&worker, &OV_AsyncPropertiesCleanupWorker::progress, this,
                &OV_AsyncForeingClassificationPropertiesCleanup::progress, Qt::DirectConnection);
        connect(&worker, &OV_AsyncPropertiesCleanupWorker::finished, this,
                &OV_AsyncForeingClassificationPropertiesCleanup::finished, Qt::DirectConnection);
        connect(&worker, &OV_AsyncPropertiesCleanupWorker::error, this,
                &OV_AsyncForeingClassificationPropertiesCleanup::error, Qt::DirectConnection);
        worker.setAssortmentId(m_assortmentId);
        worker.setConnection(own);
        worker.cleanUp();
    }
    own.close();
    // Lets go of this function's handle first, since removeDatabase() expects that nothing uses
    // the connection name any more.
    own = Orvelo_DB_Connection();
    QSqlDatabase::removeDatabase(mainName);
    if (!className.isEmpty())
        QSqlDatabase::removeDatabase(className);
}
