/*
 * Runs a media check on a pool thread while the caller waits in the event loop of a modal progress
 * window, so the interface keeps painting. The runnable sends its result from the pool thread into
 * a shared, locked slot. Its destruction is then reported to the window's thread, which ends the
 * loop and lets the result be returned.
 */
#include "gui/mediacheck/OV_MediaCheckRun.h"

#include "db/ORV_Db_Controller.h"
#include "media/OV_Mediacheck_Process_Thread.h"

#include <QCoreApplication>
#include <QMutex>
#include <QProgressDialog>
#include <QPushButton>
#include <QThreadPool>

#include <memory>

// Takes the connection and client that are current at the time of the call and passes them on to
// the other overload.
OV_MediaCheckProcess_Result OV_MediaCheckRun::run(QWidget *parent, const OV_MediaCheckOptions &options,
                                                  const QString &title, const QString &label)
{
    ORV_Db_Controller *db = ORV_Db_Controller::instance();
    return run(parent, options, db->connection(), db->clientId(), title, label);
}

OV_MediaCheckProcess_Result OV_MediaCheckRun::run(QWidget *parent, const OV_MediaCheckOptions &options,
                                                  const Orvelo_DB_Connection &connection, const QUuid &clientId,
                                                  const QString &title, const QString &label)
{
    // The window lives on this stack frame and the runnable holds a pointer to it, so the function
    // must not return before the runnable is gone.
    QProgressDialog progress(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // Neither reaching the maximum nor a reset may close the window; that is left to the destroyed
    // handler below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    if (!title.isEmpty())
        progress.setWindowTitle(title);
    progress.setLabelText(label);
    auto *cancel = new QPushButton(QCoreApplication::translate("OV_MediaCheckRun", "Cancel"), &progress);
    cancel->setEnabled(false);
    progress.setCancelButton(cancel);
    // An equal minimum and maximum give a busy bar until real numbers are set.
    progress.setRange(0, 0);

    auto *runnable = new OV_Mediacheck_Process_Thread(options, &progress, connection, clientId);
    // Written on the pool thread before the runnable goes; read after the
    // window's loop, which the runnable's deletion ends.
    auto received = std::make_shared<std::pair<QMutex, OV_MediaCheckProcess_Result>>();
    // Direct, so that the result is stored on the emitting thread. The runnable object belongs to
    // the thread that created it, so an automatic connection would queue the call, and the call
    // would be lost when the runnable is deleted first. If no result is sent, the default one is
    // returned.
    QObject::connect(
        runnable, &OV_Mediacheck_Process_Thread::sendResult, runnable,
        [received](const OV_MediaCheckProcess_Result &result) {
            QMutexLocker lock(&received->first);
            received->second = result;
        },
        Qt::DirectConnection);
    // Only the end of the check ends the window (Escape ends its loop too,
    // which then starts again).
    bool finished = false;
    // Queued with the window as context, so the handler runs on the window's thread. That is why
    // finished needs no lock, and capturing it by reference holds because the loop below waits for
    // it.
    QObject::connect(
        runnable, &QObject::destroyed, &progress,
        [&progress, &finished] {
            finished = true;
            progress.close();
        },
        Qt::QueuedConnection);
    QThreadPool::globalInstance()->start(runnable);
    while (!finished)
        progress.exec();
    QMutexLocker lock(&received->first);
    return received->second;
}
