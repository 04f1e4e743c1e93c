/*
 * Runs the shared check in a worker thread on a cloned connection and forwards its progress to the
 * receiver through queued signals.
 */
#include "datastate/OV_ConsistencyCheck_Thread.h"

#include "datastate/OV_ConsistencyCheck.h"
#include "db/ORV_Db_Controller.h"

#include <QSqlDatabase>

OV_ConsistencyCheck_Thread::OV_ConsistencyCheck_Thread(QObject *progressReceiver)
    : m_receiver(progressReceiver)
    , m_connection(ORV_Db_Controller::instance()->connection())
{
    // The process-wide check belongs to the caller's thread, not to this
    // one, which ends after the run.
    OV_ConsistencyCheck::instance();
}

void OV_ConsistencyCheck_Thread::run()
{
    OV_ConsistencyCheck *check = OV_ConsistencyCheck::instance();
    QList<QMetaObject::Connection> links;
    if (QObject *receiver = m_receiver.data()) {
        links << connect(check, SIGNAL(setMaximum(int)), receiver, SLOT(setMaximum(int)), Qt::QueuedConnection)
              << connect(check, SIGNAL(progressValueChanged(int)), receiver, SLOT(setValue(int)), Qt::QueuedConnection)
              << connect(check, SIGNAL(progressTextChanged(QString)), receiver, SLOT(setLabelText(QString)),
                         Qt::QueuedConnection);
    }
    Orvelo_DB_Connection own = m_connection;
    // Cloned inside run() because Qt allows a database connection to be used only in the thread
    // that created it.
    const QString cloneName = own.cloneConnection();
    if (cloneName.isEmpty()) {
        check->appendToLog(tr("No database connection: %1").arg(own.lastError()));
    } else {
        check->setConnection(own);
        check->checkAll(poolAssortmentId, assortments);
        check->useMainConnection();
        own.close();
    }
    // Every handle to the clone must be gone before removeDatabase(), or Qt warns that the
    // connection is still in use.
    own = Orvelo_DB_Connection();
    if (!cloneName.isEmpty())
        QSqlDatabase::removeDatabase(cloneName);
    // The check outlives this thread; links left in place would deliver each progress signal twice
    // in the next run.
    for (const QMetaObject::Connection &link : std::as_const(links))
        disconnect(link);
}
