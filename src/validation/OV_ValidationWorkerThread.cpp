/*
 * Runs one validation on a pool thread: run() clones the connection, wires a local worker's
 * signals to this object, has it validate and report, then sends the findings and done(). The
 * connections are direct, so a slot runs in whichever thread emits.
 */
#include "validation/OV_ValidationWorkerThread.h"

#include "validation/OV_ValidationWorker.h"

#include <QSqlDatabase>
#include <QThread>

OV_ValidationWorkerThread::OV_ValidationWorkerThread(const Orvelo_DB_Connection &connection, const QUuid &assortmentId,
                                                     const QUuid &profileId, int mode)
    : m_mode(mode)
    , m_assortmentId(assortmentId)
    , m_profileId(profileId)
    , m_connection(connection)
{
    // Connected before the worker's own slot exists, so an early cancel is kept in the flag until
    // run() reads it.
    connect(this, &OV_ValidationWorkerThread::canceled, this, [this] { m_cancelRequested.store(true); },
            Qt::DirectConnection);
}

OV_ValidationWorkerThread::~OV_ValidationWorkerThread() = default;

void OV_ValidationWorkerThread::run()
{
    // Any other mode emits done() alone, without findings.
    if (m_mode == 0) {
        Orvelo_DB_Connection connection = m_connection;
        // Qt allows a database connection to be used only in the thread that created it, hence a
        // clone made here.
        const QString cloneName = connection.cloneConnection();
        {
            OV_ValidationWorker worker;
            connect(&worker, &OV_ValidationWorker::error, this, &OV_ValidationWorkerThread::error, Qt::DirectConnection);
            connect(&worker, &OV_ValidationWorker::setProgressMaximum, this, &OV_ValidationWorkerThread::setMaximum,
                    Qt::DirectConnection);
            connect(&worker, &OV_ValidationWorker::setProgressValue, this, &OV_ValidationWorkerThread::setValue,
                    Qt::DirectConnection);
            // Maximum goes first so the value fits the range: 50 of 200 gives setMaximum(200),
            // then setValue(50).
            connect(&worker, &OV_ValidationWorker::articlesValidated, this,
                    [this](int count, int total) {
                        Q_EMIT setMaximum(total);
                        Q_EMIT setValue(count);
                    },
                    Qt::DirectConnection);
            connect(&worker, &OV_ValidationWorker::setLabelText, this, &OV_ValidationWorkerThread::setLabelText,
                    Qt::DirectConnection);
            // A queued call would wait for an event loop while this thread is busy validating.
            connect(this, &OV_ValidationWorkerThread::canceled, &worker, &OV_ValidationWorker::canceled,
                    Qt::DirectConnection);
            // Tested after the connect; the other order could lose a cancel arriving in between.
            if (m_cancelRequested.load())
                worker.canceled();
            QList<OV_ValidationError> findings;
            if (cloneName.isEmpty()) {
                Q_EMIT error(OV_Error(QStringLiteral("no connection for the validation: %1").arg(connection.lastError()),
                                      QString(), OV_Error::WorkerErrorCode));
            } else {
                worker.setDbConnection(connection);
                worker.setWorkerCount(QThread::idealThreadCount());
                findings = worker.loadAssortmentArticles(m_assortmentId, m_profileId);
                if (!worker.isCancelled())
                    worker.validateAndReport(findings, m_assortmentId, {m_profileId}, 0);
            }
            // Also sent, with an empty list, when cloning failed.
            Q_EMIT sendErrors(findings);
        }
        // Every handle of the clone is gone before its name is removed.
        connection = Orvelo_DB_Connection();
        if (!cloneName.isEmpty())
            QSqlDatabase::removeDatabase(cloneName);
    }
    Q_EMIT done();
}
