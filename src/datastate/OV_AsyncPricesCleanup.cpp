/*
 * Runs the prices clean-up synchronously inside run(), on a connection cloned for that call and
 * removed after it. The worker's signals are relayed through the job's own, and a failed clone
 * ends the run with error() alone. The cancel flag is the one state shared with other threads:
 * cancel() or a holder of the flag sets it, and the worker gets a pointer to it.
 */
#include "datastate/OV_AsyncPricesCleanup.h"

#include "datastate/OV_PricesCleanupWorker.h"

#include <QSqlDatabase>

OV_AsyncPricesCleanup::OV_AsyncPricesCleanup(const Orvelo_DB_Connection &connection, const QUuid &clientId)
    : m_connection(connection)
    , m_clientId(clientId)
{
    setAutoDelete(true);
}

void OV_AsyncPricesCleanup::cancel()
{
    *m_cancelled = true;
}

void OV_AsyncPricesCleanup::run()
{
    // Cloned here because a Qt database connection belongs to the thread that opens it.
    Orvelo_DB_Connection own = m_connection;
    const QString cloneName = own.cloneConnection();
    if (cloneName.isEmpty()) {
        emit error(tr("No database connection: %1").arg(own.lastError()));
        return;
    }
    {
        // The worker lives in its own block so that it is destroyed before its connection is
        // removed.
        OV_PricesCleanupWorker worker;
        worker.setClientId(m_clientId);
        // Direct relays run in the pool thread at once; queued ones could be lost when the job is
        // deleted after the run.
        connect(&worker, &OV_PricesCleanupWorker::setMax, this, &OV_AsyncPricesCleanup::setMax, Qt::DirectConnection);
        connect(&worker, &OV_PricesCleanupWorker::setLabel, this, &OV_AsyncPricesCleanup::setLabel,
                Qt::DirectConnection);
        connect(&worker, &OV_PricesCleanupWorker::progress, this, &OV_AsyncPricesCleanup::progress,
                Qt::DirectConnection);
        connect(&worker, &OV_PricesCleanupWorker::finished, this, &OV_AsyncPricesCleanup::finished,
                Qt::DirectConnection);
        connect(&worker, &OV_PricesCleanupWorker::error, this, &OV_AsyncPricesCleanup::error, Qt::DirectConnection);
        // The raw pointer stays valid because the job holds a share of the flag throughout the
        // run.
        worker.setCancelFlag(m_cancelled.get());
        worker.cleanUpPrices(own);
    }
    own.close();
    own = Orvelo_DB_Connection();
    QSqlDatabase::removeDatabase(cloneName);
}
