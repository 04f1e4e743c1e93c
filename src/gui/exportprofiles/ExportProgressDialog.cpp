/*
 * Shows the progress of one job and lets the user abort it. setJob connects to the controller,
 * remembers the job's id and catches up on what was reported so far; from then on the controller's
 * signals drive the bars, filtered by that id. The button has two roles decided by m_finished:
 * until the job ends it requests a cancel, afterwards it closes the dialog. An abort does not
 * close the dialog itself but waits for jobFinished.
 */
#include "gui/exportprofiles/ExportProgressDialog.h"

#include "export/OV_ExportProfileController.h"
#include "gui/widgets/OV_SmoothProgressBar.h"
#include "import/OV_WorkerInfo.h"

#include "ui_ExportProgressDialog.h"

#include <QProgressBar>
#include <QPushButton>

namespace {
namespace exportprogress {

// A value outside the range would be dropped by the bar: the workers'
// last step may report past the maximum.
void setClamped(QProgressBar *bar, int value)
{
    // With a range of 0 to 10, a reported 11 is shown as 10.
    bar->setValue(qBound(bar->minimum(), value, bar->maximum()));
}

void fill(QProgressBar *bar)
{
    // A range of 0 to 0 makes the bar a busy indicator that cannot look full; 0 to 1 with value 1
    // can.
    if (bar->maximum() <= bar->minimum())
        bar->setRange(0, 1);
    bar->setValue(bar->maximum());
}

} // namespace exportprogress
} // namespace

ExportProgressDialog::ExportProgressDialog(OV_ExportProfileController *controller, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ExportProgressDialog)
    , m_controller(controller)
{
    ui->setupUi(this);
    // The form's pointer takes the returned bar, because the getters and slots below reach the
    // bars through it.
    ui->mainProgress = OV_SmoothProgressBar::replace(ui->mainProgress);
    ui->detailProgress = OV_SmoothProgressBar::replace(ui->detailProgress);
}

ExportProgressDialog::~ExportProgressDialog()
{
    delete ui;
}

QProgressBar *ExportProgressDialog::mainProgress() const
{
    return ui->mainProgress;
}

QProgressBar *ExportProgressDialog::detailProgress() const
{
    return ui->detailProgress;
}

QListView *ExportProgressDialog::logView() const
{
    return ui->lvLog;
}

QPushButton *ExportProgressDialog::abortButton() const
{
    return ui->btAbortExport;
}

void ExportProgressDialog::connectJobFinished()
{
    // Without a controller m_connected stays false. The flag keeps a second setJob from connecting
    // twice, which would run the slots twice per signal.
    if (m_connected || !m_controller)
        return;
    connect(m_controller, &OV_ExportProfileController::jobFinished, this, &ExportProgressDialog::jobFinished);
    connect(m_controller, &OV_ExportProfileController::jobProgressChanged, this,
            &ExportProgressDialog::jobProgressChanged);
    m_connected = true;
}

void ExportProgressDialog::setJob(const QUuid &jobId)
{
    // Connected before the state is read below, so an end reported in between is not missed.
    // Should it arrive both ways, m_finished makes the second call do nothing.
    connectJobFinished();
    m_jobId = jobId;
    if (!m_controller)
        return;
    ui->lvLog->setModel(m_controller->jobLogModel(jobId));
    // What the job reported before the dialog followed it.
    setMainMaximum(m_controller->jobProgress(jobId, OV_WorkerInfo::Maximum));
    // The maximum has to be set first, since the value is clamped to the bar's current range: 150
    // of 200 would show as 100 on a bar that still ends at 100.
    setMainValue(m_controller->jobProgress(jobId, OV_WorkerInfo::Value));
    setDetailMaximum(m_controller->jobProgress(jobId, OV_WorkerInfo::DetailMaximum));
    setDetailValue(m_controller->jobProgress(jobId, OV_WorkerInfo::DetailValue));
    // A job that ended before the dialog attached is finished here instead of waiting for a
    // signal.
    if (m_controller->jobState(jobId) == OV_ExportProfileController::Finished)
        jobFinished(jobId);
}

void ExportProgressDialog::jobProgressChanged(const QUuid &jobId, int type, int value)
{
    // The controller's signals carry the id of their job, so others are skipped. Late progress
    // after the end is skipped too, as it would pull the filled bars back.
    if (jobId != m_jobId || m_finished)
        return;
    switch (type) {
    case OV_WorkerInfo::Maximum:
        setMainMaximum(value);
        break;
    case OV_WorkerInfo::Value:
        setMainValue(value);
        break;
    case OV_WorkerInfo::DetailMaximum:
        setDetailMaximum(value);
        break;
    case OV_WorkerInfo::DetailValue:
        setDetailValue(value);
        break;
    default:
        break;
    }
}

void ExportProgressDialog::jobFinished(const QUuid &jobId)
{
    if (jobId != m_jobId || m_finished)
        return;
    m_finished = true;
    exportprogress::fill(ui->detailProgress);
    exportprogress::fill(ui->mainProgress);
    // An abort request has disabled the button; it must work again to close the dialog.
    ui->btAbortExport->setEnabled(true);
    ui->btAbortExport->setText(tr("Close dialog"));
    // The job's last lines tell how it ended.
    ui->lvLog->scrollToBottom();
}

void ExportProgressDialog::setMainMaximum(int v)
{
    ui->mainProgress->setMaximum(v);
}

void ExportProgressDialog::setMainValue(int v)
{
    exportprogress::setClamped(ui->mainProgress, v);
}

void ExportProgressDialog::setDetailMaximum(int v)
{
    ui->detailProgress->setMaximum(v);
}

void ExportProgressDialog::setDetailValue(int v)
{
    exportprogress::setClamped(ui->detailProgress, v);
}

bool ExportProgressDialog::cancelJob()
{
    return m_controller && m_controller->cancelJob(m_jobId);
}

QString ExportProgressDialog::cancellingText() const
{
    return tr("Aborting export...");
}

void ExportProgressDialog::on_btAbortExport_clicked()
{
    if (m_finished) {
        accept();
        return;
    }
    // When the cancel is refused nothing changes, and the button can be clicked again. After an
    // accepted one, further clicks are ignored until the job ends.
    if (m_abortRequested || !cancelJob())
        return;
    // The job stops at its next check and keeps nothing; the dialog closes
    // when the controller reports its end.
    m_abortRequested = true;
    ui->btAbortExport->setEnabled(false);
    ui->btAbortExport->setText(cancellingText());
}
