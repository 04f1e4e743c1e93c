// The media check of the Functions menu: the options, the check on the
// global thread pool behind a progress dialog that cannot cancel it, then
// the findings.

#include "app/mainwindow/MainWindow.h"

#include "db/ORV_Db_Controller.h"
#include "gui/mediacheck/CheckMediaResultDlg.h"
#include "gui/mediacheck/checkMediaOptionsDialog.h"
#include "media/OV_Mediacheck_Process_Thread.h"

#include <QMutex>
#include <QProgressDialog>
#include <QPushButton>
#include <QThreadPool>

#include <memory>

void MainWindow::on_actionCheck_media_triggered()
{
    checkMediaOptionsDialog options(this);
    options.setWindowFlags(Qt::Dialog);
    if (options.exec() != QDialog::Accepted)
        return;
    const OV_MediaCheckOptions chosen = options.options();

    QProgressDialog progress(this);
    progress.setAutoClose(false);
    progress.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto *cancel = new QPushButton(tr("Cancel"), &progress);
    cancel->setEnabled(false);
    progress.setCancelButton(cancel);
    progress.setRange(0, 0);

    ORV_Db_Controller *db = ORV_Db_Controller::instance();
    auto *runnable = new OV_Mediacheck_Process_Thread(chosen, &progress, db->connection(), db->clientId());
    // Written on the pool thread before the runnable goes; read after the
    // dialog's loop, which its deletion ends.
    auto received = std::make_shared<std::pair<QMutex, OV_MediaCheckProcess_Result>>();
    connect(
        runnable, &OV_Mediacheck_Process_Thread::sendResult, runnable,
        [received](const OV_MediaCheckProcess_Result &result) {
            QMutexLocker lock(&received->first);
            received->second = result;
        },
        Qt::DirectConnection);
    // The pool deletes the runnable after the check: only that ends the
    // dialog (Escape ends its loop too, which then starts again).
    bool finished = false;
    connect(
        runnable, &QObject::destroyed, &progress,
        [&progress, &finished] {
            finished = true;
            progress.close();
        },
        Qt::QueuedConnection);
    QThreadPool::globalInstance()->start(runnable);
    while (!finished)
        progress.exec();

    OV_MediaCheckProcess_Result result;
    {
        QMutexLocker lock(&received->first);
        result = received->second;
    }
    CheckMediaResultDlg dialog(chosen, this);
    dialog.setWindowFlags(Qt::Dialog);
    dialog.setResult(result);
    dialog.exec();
}
