/*
 * Runs the media check from two menu actions: the options dialog comes first, the check runs only
 * once it is accepted, and the result dialog then gets the options together with the findings.
 */
#include "app/mainwindow/OV_MainWindowMediaCheckArea.h"

#include "app/mainwindow/MainWindow.h"
#include "gui/mediacheck/CheckMediaResultDlg.h"
#include "gui/mediacheck/OV_MediaCheckRun.h"
#include "gui/mediacheck/checkMediaOptionsDialog.h"
#include "ui_MainWindow.h"

OV_MainWindowMediaCheckArea::OV_MainWindowMediaCheckArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionCheck_media, &OV_MainWindowMediaCheckArea::checkMedia);
    handle(window->form()->actioncheck_media_files, &OV_MainWindowMediaCheckArea::checkMedia);
}

void OV_MainWindowMediaCheckArea::checkMedia()
{
    checkMediaOptionsDialog options(window());
    options.setWindowFlags(Qt::Dialog);
    if (options.exec() != QDialog::Accepted)
        return;
    // Copied out once, so the run and the result dialog work from the same options.
    const OV_MediaCheckOptions chosen = options.options();
    const OV_MediaCheckProcess_Result result = OV_MediaCheckRun::run(window(), chosen);
    CheckMediaResultDlg dialog(chosen, window());
    dialog.setWindowFlags(Qt::Dialog);
    dialog.setResult(result);
    dialog.exec();
}
