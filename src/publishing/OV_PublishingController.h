#pragma once
// The job front end of the publishing dialog and the export-profile entry
// editor: per job id it keeps the reported errors, a state (20 started,
// 30 finished) and a log model whose numbered lines it writes from the
// job's progress and error reports. It owns an export-profile worker
// thread, which it never starts itself; stopThread ends it.

#include "core/items/OV_Error.h"
#include "db/Orvelo_DB_Connection.h"
#include "export/OV_ExportProfileWorkerThred.h"
#include "import/OV_WorkerInfo.h"
#include "xml/Xsd_Info.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

class QStringListModel;

class OV_PublishingController : public QObject
{
    Q_OBJECT
public:
    static constexpr int StateStarted = 20;
    static constexpr int StateFinished = 30;

    explicit OV_PublishingController(QObject *parent = nullptr);
    ~OV_PublishingController() override;

    void setConnection(const Orvelo_DB_Connection &connection) { m_connection = connection; }
    void setXsdInfo(const Xsd_Info &info) { m_xsdInfo = info; }

    // Writes "<n>: <text>" into the job's log model (made on first use); n
    // counts the lines of every controller of the process, from 1.
    void appendLogLine(const QUuid &jobId, const QString &text);
    // Ends the worker thread's event loop and waits for it (at most 3 s).
    void stopThread();

    QList<OV_Error> errors(const QUuid &jobId) const { return m_errors.value(jobId); }
    // 0 before the job's first report.
    int state(const QUuid &jobId) const { return m_states.value(jobId); }
    // Null before the job's first log line; owned by the controller.
    QStringListModel *logModel(const QUuid &jobId) const { return m_logModels.value(jobId); }
    void addRunningJob(const QUuid &jobId) { m_runningJobs.insert(jobId, true); }
    bool isRunning(const QUuid &jobId) const { return m_runningJobs.contains(jobId); }
    OV_ExportProfileWorkerThred *workerThread() { return &m_thread; }

public Q_SLOTS:
    void jobError(const QUuid &jobId, const OV_Error &error);
    void progressInfo(const QUuid &jobId, const OV_WorkerInfo &info);

Q_SIGNALS:
    void jobFinished(const QUuid &jobId);

private:
    QHash<QUuid, QList<OV_Error>> m_errors;
    QHash<QUuid, int> m_states;
    QHash<QUuid, QStringListModel *> m_logModels;
    QHash<QUuid, bool> m_runningJobs;
    Orvelo_DB_Connection m_connection;
    Xsd_Info m_xsdInfo;
    OV_ExportProfileWorkerThred m_thread;
};
