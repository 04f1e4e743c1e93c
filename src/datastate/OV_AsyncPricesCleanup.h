#pragma once
// The prices clean-up as a job of the global thread pool: runs an
// OV_PricesCleanupWorker on a connection cloned in the pool thread and
// passes its signals on. Deleted by the pool after the run.

#include "db/Orvelo_DB_Connection.h"

#include <QObject>
#include <QPointer>
#include <QRunnable>
#include <QString>
#include <QUuid>

#include <atomic>
#include <memory>

class OV_PricesCleanupWorker;

class OV_AsyncPricesCleanup : public QObject, public QRunnable
{
    Q_OBJECT
public:
    // connection: the handle the run's own connection is cloned from;
    // clientId: the client whose prices are cleaned.
    OV_AsyncPricesCleanup(const Orvelo_DB_Connection &connection, const QUuid &clientId);

    void run() override;
    // Stops the run before its next batch (thread-safe).
    void cancel();
    // The flag cancel() sets; it outlives the job (the pool deletes the job
    // after its run), so a caller may keep it to cancel later.
    std::shared_ptr<std::atomic_bool> cancelFlag() const { return m_cancelled; }

Q_SIGNALS:
    void setMax(uint max);
    void setLabel(QString text);
    void progress(uint current);
    void finished(uint deletedCount);
    void error(QString message);

private:
    Orvelo_DB_Connection m_connection;
    QUuid m_clientId;
    std::shared_ptr<std::atomic_bool> m_cancelled = std::make_shared<std::atomic_bool>(false);
};
