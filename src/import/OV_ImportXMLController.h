#pragma once
// Runs exchange-XML imports on its thread and keeps, per job id, the state,
// the errors and a log that dialogs show. Lives on the main thread.

#include "core/items/OV_Error.h"
#include "db/Orvelo_DB_Connection.h"
#include "import/OV_ImportXMLWorkerThread.h"
#include "import/OV_WorkerInfo.h"
#include "xml/Xsd_Info.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>

class QStringListModel;

class OV_ImportXMLController : public QObject
{
    Q_OBJECT
public:
    enum JobState { StateRequested = 10, StateStarted = 20, StateFinished = 30 };

    explicit OV_ImportXMLController(QObject *parent = nullptr);
    ~OV_ImportXMLController() override;

    // Connects the thread and starts it when it is not running.
    void setDbConnection(const Orvelo_DB_Connection &connection);
    Orvelo_DB_Connection dbConnection() const { return m_connection; }
    void setClientId(const QUuid &clientId);
    // Before the thread starts (the first setDbConnection or importFile).
    void setPoolId(const QUuid &poolId) { m_thread.setPoolIdValue(poolId); }
    // The job id; null when nothing was started (no worker).
    QUuid importFile(const QString &fileName, const Xsd_Info &schema);
    // Asks the job's thread to stop the job; nothing for a finished job.
    void cancelJob(const QUuid &jobId);
    // Created empty on first use.
    QStringListModel *jobLogModel(const QUuid &jobId);
    OV_ImportXMLWorkerThread *jobThread(const QUuid &jobId) const { return m_runners.value(jobId); }
    int jobState(const QUuid &jobId) const { return m_states.value(jobId); }
    QList<OV_Error> jobErrors(const QUuid &jobId) const { return m_errors.value(jobId); }
    OV_ImportXMLWorkerThread *thread() { return &m_thread; }

Q_SIGNALS:
    void jobFinished(const QUuid &jobId);
    void assortmentUpdated(const QUuid &assortmentId);

public Q_SLOTS:
    void jobError(const QUuid &jobId, const OV_Error &error);
    void progressInfo(const QUuid &jobId, const OV_WorkerInfo &info);

private:
    void addLogLine(const QUuid &jobId, const QString &text);
    void ensureRunning();

    QHash<QUuid, QList<OV_Error>> m_errors;
    QHash<QUuid, int> m_states;
    QHash<QUuid, QStringListModel *> m_logs;
    QHash<QUuid, OV_ImportXMLWorkerThread *> m_runners;
    Orvelo_DB_Connection m_connection;
    OV_ImportXMLWorkerThread m_thread;
    bool m_connected = false;
};
