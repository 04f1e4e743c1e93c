#pragma once

#include "core/items/OV_Error.h"
#include "core/items/OV_ValidationError.h"
#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QObject>
#include <QRunnable>
#include <QUuid>

#include <atomic>

class OV_ValidationWorker;

// One validation of an assortment by one profile on the global thread pool,
// with the report written (not for a cancelled run: its findings are not
// the assortment's). The pool deletes it after run(); a dialog that
// still shows progress must not call it after done().
class OV_ValidationWorkerThread : public QObject, public QRunnable
{
    Q_OBJECT
public:
    OV_ValidationWorkerThread(const Orvelo_DB_Connection &connection, const QUuid &assortmentId,
                              const QUuid &profileId, int mode);
    ~OV_ValidationWorkerThread() override;

    void run() override;

Q_SIGNALS:
    void error(const OV_Error &error);
    void setMaximum(int maximum);
    void setValue(int value);
    void setLabelText(const QString &text);
    // Input: cancels the running worker.
    void canceled();
    void sendErrors(const QList<OV_ValidationError> &errors);
    void done();

private:
    int m_mode;
    QUuid m_assortmentId;
    QUuid m_profileId;
    Orvelo_DB_Connection m_connection;
    // A cancel that came before run() had its worker.
    std::atomic<bool> m_cancelRequested{false};
};
