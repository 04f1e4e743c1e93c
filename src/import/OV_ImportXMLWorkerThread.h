#pragma once
// The thread of exchange-XML imports: it makes its worker on itself when it
// starts running, hands it one file at a time with the schema and relays
// its signals. The worker's question whether to go on despite errors blocks
// the worker until the main thread has answered.

#include "core/items/OV_Error.h"
#include "db/Orvelo_DB_Connection.h"
#include "import/OV_WorkerInfo.h"
#include "import/OV_WorkerThreadConnection.h"
#include "xml/Xsd_Info.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QUuid>
#include <QWaitCondition>

#include <functional>

class OV_ImportWorker;

class OV_ImportXMLWorkerThread : public QThread
{
    Q_OBJECT
public:
    // Makes the exchange-XML worker (a worker with the slot
    // importXMLFile(QString, Xsd_Info, QUuid)); installed by the layer that
    // holds it. Called on the thread.
    using WorkerFactory = std::function<OV_ImportWorker *()>;
    static void setWorkerFactory(const WorkerFactory &factory);

    explicit OV_ImportXMLWorkerThread(QObject *parent = nullptr);
    // Ends the event loop and waits up to 3000 ms.
    ~OV_ImportXMLWorkerThread() override;

    // A shared copy; the thread opens a clone of it for its worker.
    void setDbConnection(const Orvelo_DB_Connection &connection);
    void setClientIdValue(const QUuid &clientId) { m_clientId = clientId; }
    QUuid clientIdValue() const { return m_clientId; }
    // The article pool; handed to the worker when the thread starts.
    // A running worker takes it after the jobs queued before.
    void setPoolIdValue(const QUuid &poolId);
    QUuid poolIdValue() const { return m_poolId; }
    // Starts the thread when it is not running and waits until its worker
    // exists (or the thread found no factory); false in that case.
    bool startAndWait();
    // A new job id with the file queued to the worker; null without worker.
    QUuid importFile(const QString &fileName, const Xsd_Info &schema);
    // Asks the running job to stop (its worker's "cancel", when it has one).
    void cancel();

    int detailMaximum() const { return m_detailMaximum; }
    int detailValue() const { return m_detailValue; }
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }

Q_SIGNALS:
    void setClientId_(const QUuid &clientId);
    void assortmentUpdated(const QUuid &assortmentId);
    void progressInfo(const QUuid &jobId, const OV_WorkerInfo &info);
    void jobError(const QUuid &jobId, const OV_Error &error);
    bool errorInfo(const OV_WorkerInfo &info);
    void setDetailMaximum(int value);
    void setDetailValue(int value);
    void setMaximum(int value);
    void setValue(int value);

public Q_SLOTS:
    void _progressInfo(const QUuid &jobId, const OV_WorkerInfo &info);
    bool _errorInfo(const OV_WorkerInfo &info);

protected:
    void run() override;

private:
    int m_detailMaximum = 0;
    int m_detailValue = 0;
    int m_maximum = 0;
    int m_value = 0;
    QUuid m_clientId;
    QUuid m_poolId;
    Orvelo_DB_Connection m_connection;
    mutable QMutex m_lock;
    QWaitCondition m_ready;
    bool m_started = false;
    OV_ImportWorker *m_worker = nullptr;
    // The worker's clone; used on the worker's thread only.
    OV_WorkerThreadConnection m_threadConnection;
};
