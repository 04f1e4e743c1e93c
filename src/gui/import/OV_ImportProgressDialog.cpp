#include "gui/import/OV_ImportProgressDialog.h"

#include "gui/dialogs/ErrorListDialog.h"
#include "import/OV_ImportXMLController.h"
#include "import/OV_ImportXMLWorkerThread.h"

#include <QListView>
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

} // namespace importprogress
} // namespace

OV_ImportProgressDialog::OV_ImportProgressDialog(OV_ImportXMLController *controller, QWidget *parent)
    : ExportProgressDialog(nullptr, parent)
    , m_importController(controller)
{
    setWindowTitle(tr("Orvelo® Itemvault - Import Progress"));
    abortButton()->setText(tr("Abort import"));
}

void OV_ImportProgressDialog::connectJobFinished()
{
    if (m_connected || !m_importController)
        return;
    connect(m_importController, &OV_ImportXMLController::jobFinished, this, &OV_ImportProgressDialog::jobFinished);
    m_connected = true;
}

void OV_ImportProgressDialog::setJob(const QUuid &jobId)
{
    connectJobFinished();
    m_jobId = jobId;
    if (!m_importController)
        return;
    logView()->setModel(m_importController->jobLogModel(jobId));
    OV_ImportXMLWorkerThread *thread = m_importController->jobThread(jobId);
    if (!thread) {
        // Already over (or never started): nothing more will come.
        if (m_importController->jobState(jobId) == OV_ImportXMLController::StateFinished)
            jobFinished(jobId);
        return;
    }
    connect(thread, &OV_ImportXMLWorkerThread::setDetailMaximum, detailProgress(), &QProgressBar::setMaximum);
    connect(thread, &OV_ImportXMLWorkerThread::setDetailValue, detailProgress(), &QProgressBar::setValue);
    connect(thread, &OV_ImportXMLWorkerThread::setMaximum, mainProgress(), &QProgressBar::setMaximum);
    connect(thread, &OV_ImportXMLWorkerThread::setValue, mainProgress(), &QProgressBar::setValue);
    // The worker waits in its emit until this answers.
    connect(thread, &OV_ImportXMLWorkerThread::errorInfo, this, &OV_ImportProgressDialog::errorInfo);
    detailProgress()->setMaximum(thread->detailMaximum());
    detailProgress()->setValue(thread->detailValue());
    mainProgress()->setMaximum(thread->maximum());
    mainProgress()->setValue(thread->value());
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

bool OV_ImportProgressDialog::cancelJob()
{
    if (!m_importController)
        return false;
    m_importController->cancelJob(m_jobId);
    return true;
}

QString OV_ImportProgressDialog::cancellingText() const
{
    return tr("Aborting import...");
}
