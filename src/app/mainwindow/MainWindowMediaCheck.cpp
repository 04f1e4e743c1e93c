// The media check of the Functions menu: the options, the check behind a
// progress window, then the findings.

#include "app/mainwindow/MainWindow.h"

#include "gui/mediacheck/CheckMediaResultDlg.h"
#include "gui/mediacheck/OV_MediaCheckRun.h"
#include "gui/mediacheck/checkMediaOptionsDialog.h"

void MainWindow::on_actionCheck_media_triggered()
{
    checkMediaOptionsDialog options(this);
    options.setWindowFlags(Qt::Dialog);
    if (options.exec() != QDialog::Accepted)
        return;
    const OV_MediaCheckOptions chosen = options.options();
    const OV_MediaCheckProcess_Result result = OV_MediaCheckRun::run(this, chosen);
    CheckMediaResultDlg dialog(chosen, this);
    dialog.setWindowFlags(Qt::Dialog);
    dialog.setResult(result);
    dialog.exec();
}

void MainWindow::on_actioncheck_media_files_triggered()
{
    on_actionCheck_media_triggered();
}
