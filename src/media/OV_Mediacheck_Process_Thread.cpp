/*
 * Gives a media check its own database connection on the thread that runs it and reports the
 * outcome in one signal. The constructor only stores its arguments; run clones the connection,
 * wires up the progress, runs the check and emits the result, which after a failed clone carries
 * just the error text. The clone is removed last, when the process that used it is gone.
 */
#include "media/OV_Mediacheck_Process_Thread.h"

#include "media/OV_MediaCheck_Process.h"

#include <QSqlDatabase>

OV_Mediacheck_Process_Thread::OV_Mediacheck_Process_Thread(const OV_MediaCheckOptions &options,
                                                           QObject *progressDialog,
                                                           const Orvelo_DB_Connection &connection,
                                                           const QUuid &clientId)
    : options(options)
    , progressDialog(progressDialog)
    , m_connection(connection)
    , m_clientId(clientId)
{
}

void OV_Mediacheck_Process_Thread::run()
{
    OV_MediaCheckProcess_Result result;
    Orvelo_DB_Connection connection = m_connection;
    // Cloned here and not in the constructor, because Qt ties a QSqlDatabase connection to the
    // thread that created it.
    const QString cloneName = connection.cloneConnection();
    if (cloneName.isEmpty()) {
        result.writeErrors.append(QStringLiteral("no database connection for the media check: ")
                                  + connection.lastError());
    } else {
        OV_MediaCheck_Process process(connection, m_clientId);
        if (QObject *dialog = progressDialog.data()) {
            // Queued, so that the slots run in the dialog's thread and not on this pool thread.
            connect(&process, SIGNAL(setLabelText(QString)), dialog, SLOT(setLabelText(QString)), Qt::QueuedConnection);
            connect(&process, SIGNAL(setMaximum(int)), dialog, SLOT(setMaximum(int)), Qt::QueuedConnection);
            connect(&process, SIGNAL(setValue(int)), dialog, SLOT(setValue(int)), Qt::QueuedConnection);
        }
        runMediaCheck(process, options, result, progressDialog.data());
    }
    emit sendResult(result);
    if (!cloneName.isEmpty()) {
        // Lets go of the clone first: QSqlDatabase::removeDatabase expects that nothing uses the
        // named connection any more.
        connection = Orvelo_DB_Connection();
        QSqlDatabase::removeDatabase(cloneName);
    }
}
