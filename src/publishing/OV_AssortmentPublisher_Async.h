#pragma once
// One step of a publish (0 = preparation, 1 = publish) on the global thread
// pool, on the process-wide publisher's settings. The step runs on a
// publisher of its own, on a clone of the given connection made in the
// pool thread; its signals are passed on as they come (connect to them
// queued). A run ends with prepFinished or publishFinished, then done.
// cancel() stops the step as the publisher's own cancel does.

#include "core/items/OV_Error.h"
#include "db/Orvelo_DB_Connection.h"
#include "xml/Xsd_Info.h"

#include <QObject>
#include <QRunnable>
#include <QString>
#include <QUuid>

#include <atomic>
#include <memory>

class OV_AssortmentPublisher_Async : public QObject, public QRunnable
{
    Q_OBJECT
public:
    enum Mode { Prepare = 0, Publish = 1 };

    explicit OV_AssortmentPublisher_Async(int mode);

    void setConnection(const Orvelo_DB_Connection &connection) { m_connection = connection; }
    void setXsdInfo(const Xsd_Info &info) { m_xsdInfo = info; }
    void setClientId(const QUuid &id) { m_clientId = id; }
    int mode() const { return m_mode; }
    // Asks the step to stop; may be called from any thread.
    void cancel() { m_cancelled->store(true); }
    // The flag cancel() sets; it outlives the step, which deletes itself
    // when it has run.
    std::shared_ptr<std::atomic<bool>> cancelFlag() const { return m_cancelled; }

    void run() override;

Q_SIGNALS:
    void itemsProcessed(int value);
    void itemsToProcess(int value);
    void prepFinished(bool ok, const QString &text);
    void publishFinished(bool ok, const QString &text);
    void jobError(const QUuid &jobId, const OV_Error &error);
    void sendLabelText(const QString &text);
    void done();

private:
    Orvelo_DB_Connection m_connection;
    Xsd_Info m_xsdInfo;
    QUuid m_clientId;
    int m_mode;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
};
