#pragma once
// Runs one media check on a pool thread: a connection of that thread cloned
// from the given one, progress to the dialog (queued, may be null) and the
// result by sendResult, emitted on the pool thread before the pool deletes
// the runnable. Receivers connect sendResult directly and copy the result.

#include "db/Orvelo_DB_Connection.h"
#include "media/OV_MediaCheckOptions.h"

#include <QObject>
#include <QPointer>
#include <QRunnable>
#include <QUuid>

class OV_Mediacheck_Process_Thread : public QObject, public QRunnable
{
    Q_OBJECT
public:
    // progressDialog: an object with the slots setLabelText(QString),
    // setMaximum(int) and setValue(int) (a progress dialog); not owned.
    OV_Mediacheck_Process_Thread(const OV_MediaCheckOptions &options, QObject *progressDialog,
                                 const Orvelo_DB_Connection &connection, const QUuid &clientId);

    void run() override;

Q_SIGNALS:
    void sendResult(OV_MediaCheckProcess_Result result);

private:
    OV_MediaCheckOptions options;
    QPointer<QObject> progressDialog;
    Orvelo_DB_Connection m_connection;
    QUuid m_clientId;
};
