#include "gui/import/OV_ImportProgressDialog.h"

#include "gui/dialogs/ErrorListDialog.h"
#include "import/OV_ImportXMLController.h"
#include "import/OV_ImportXMLWorkerThread.h"

#include "ui_OV_ImportProgressDialog.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStringListModel>

namespace {
namespace importprogress {

QString errorLine(const OV_ImportError &error)
{
    QStringList parts;
    if (!error.ean().isEmpty())
        parts << error.ean();
    if (!error.fileName().isEmpty())
        parts << error.fileName();
    if (error.lineNumber() > 0)
        parts << QObject::tr("line %1").arg(error.lineNumber());
    if (!error.fieldName().isEmpty())
        parts << error.fieldName();
    parts << error.message();
    return parts.join(QStringLiteral(" | "));
}

void fill(QProgressBar *bar)
{
    if (bar->maximum() <= bar->minimum())
        bar->setRange(0, 1);
    bar->setValue(bar->maximum());
}

} // namespace importprogress
} // namespace

OV_ImportProgressDialog::OV_ImportProgressDialog(OV_ImportXMLController *controller, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::OV_ImportProgressDialog)
    , m_controller(controller)
{
    ui->setupUi(this);
    setWindowTitle(tr("Orvelo® Itemvault - Import Progress"));
    ui->btAbortExport->setText(tr("Abort import"));
}

OV_ImportProgressDialog::~OV_ImportProgressDialog()
{
    delete ui;
}

void OV_ImportProgressDialog::connectJobFinished()
{
    if (m_connected || !m_controller)
        return;
    connect(m_controller, &OV_ImportXMLController::jobFinished, this, &OV_ImportProgressDialog::jobFinished);
    m_connected = true;
}

void OV_ImportProgressDialog::setJob(const QUuid &jobId)
{
    connectJobFinished();
    m_jobId = jobId;
    if (!m_controller)
        return;
    ui->lvLog->setModel(m_controller->jobLogModel(jobId));
    OV_ImportXMLWorkerThread *thread = m_controller->jobThread(jobId);
    if (!thread) {
        // Already over (or never started): nothing more will come.
        if (m_controller->jobState(jobId) == OV_ImportXMLController::StateFinished)
            jobFinished(jobId);
        return;
    }
    connect(thread, &OV_ImportXMLWorkerThread::setDetailMaximum, ui->detailProgress, &QProgressBar::setMaximum);
    connect(thread, &OV_ImportXMLWorkerThread::setDetailValue, ui->detailProgress, &QProgressBar::setValue);
    connect(thread, &OV_ImportXMLWorkerThread::setMaximum, ui->mainProgress, &QProgressBar::setMaximum);
    connect(thread, &OV_ImportXMLWorkerThread::setValue, ui->mainProgress, &QProgressBar::setValue);
    // The worker waits in its emit until this answers.
    connect(thread, &OV_ImportXMLWorkerThread::errorInfo, this, &OV_ImportProgressDialog::errorInfo);
    ui->detailProgress->setMaximum(thread->detailMaximum());
    ui->detailProgress->setValue(thread->detailValue());
    ui->mainProgress->setMaximum(thread->maximum());
    ui->mainProgress->setValue(thread->value());
}

bool OV_ImportProgressDialog::errorInfo(const OV_WorkerInfo &info)
{
    if (info.type() == OV_WorkerInfo::ErrorList) {
        ErrorListDialog list(this);
        list.setWindowFlags(Qt::Window);
        list.setMessage(tr("The import found these errors:"));
        QStringList lines;
        for (const OV_ImportError &error : info.errors())
            lines << importprogress::errorLine(error);
        list.setErrors(lines);
        list.exec();
    }
    return QMessageBox::question(this, QStringLiteral("Error"), QStringLiteral("Continue?"),
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void OV_ImportProgressDialog::jobFinished(const QUuid &jobId)
{
    if (jobId != m_jobId || m_finished)
        return;
    m_finished = true;
    importprogress::fill(ui->mainProgress);
    importprogress::fill(ui->detailProgress);
    ui->btAbortExport->setEnabled(true);
    ui->btAbortExport->setText(tr("Close dialog"));
}

void OV_ImportProgressDialog::on_btAbortExport_clicked()
{
    if (m_finished) {
        accept();
        return;
    }
    if (m_abortRequested || !m_controller)
        return;
    // The job stops at its next step and rolls back; the dialog closes
    // when the controller reports its end.
    m_abortRequested = true;
    m_controller->cancelJob(m_jobId);
    ui->btAbortExport->setEnabled(false);
    ui->btAbortExport->setText(tr("Aborting import..."));
}
