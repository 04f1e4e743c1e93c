#pragma once
// What the CSV import controller asks of the thread that runs its jobs: the
// CSV worker thread implements it. The runner object lives on the caller's
// thread; its queued worker runs on the runner's thread and reports through
// the three signals, which carry the job id.

#include "core/items/OV_Error.h"
#include "db/Orvelo_DB_Connection.h"
#include "import/OV_ImportCsvEntry.h"
#include "import/OV_WorkerInfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

class OV_ImportJobRunner : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isRunning() const = 0;
    // Starts the runner's thread (inheriting the caller's priority).
    virtual void start() = 0;
    // Ends the thread and waits for it a bounded time.
    virtual void stop() = 0;
    virtual void setDbConnection(const Orvelo_DB_Connection &connection) = 0;
    virtual void setOptionFlag(bool on) = 0;
    // Whether the next jobs ask through errorInfo after a row with errors.
    virtual void setAskOnErrors(bool) {}
    // The folder of the import's source files, replacing the profile's.
    virtual void setPath(const QString &path) = 0;
    // The folder of the import's log files.
    virtual void setLogFolder(const QString &folder) = 0;
    virtual void setPoolId(const QUuid &poolId) = 0;
    virtual void setClientId(const QUuid &clientId) = 0;
    // A new job id; the rows arrive later as an info of type 19.
    virtual QUuid loadProfile(const QUuid &profileId) = 0;
    // Queues the import of the rows under the job id.
    virtual void importEntries(const QUuid &jobId, const QList<OV_ImportCsvEntry> &rows) = 0;
    // Imports the rows on the caller's thread before returning.
    virtual void importRows(const QList<OV_ImportCsvEntry> &rows) = 0;
    // The job rows of a profile, built at once.
    virtual QList<OV_ImportCsvEntry> rowsForProfile(const QUuid &profileId) = 0;
    virtual void cancel() = 0;

Q_SIGNALS:
    void progressInfo(const QUuid &jobId, const OV_WorkerInfo &info);
    void jobError(const QUuid &jobId, const OV_Error &error);
    bool errorInfo(const OV_WorkerInfo &info);
};
