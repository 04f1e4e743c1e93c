#pragma once
// Follows one exchange-XML import job of the XML import controller: its
// two progress bars, its log lines, the question whether to go on despite
// errors, and a button that aborts the job (its writes are rolled back)
// and, once the job has ended, closes the dialog.

#include "import/OV_WorkerInfo.h"

#include <QDialog>
#include <QPointer>
#include <QUuid>

class OV_ImportXMLController;
namespace Ui {
class OV_ImportProgressDialog;
}

class OV_ImportProgressDialog : public QDialog
{
    Q_OBJECT
public:
    OV_ImportProgressDialog(OV_ImportXMLController *controller, QWidget *parent = nullptr);
    ~OV_ImportProgressDialog() override;

    // Attaches the dialog to the job: its log, and while it runs its
    // thread's progress and questions.
    void setJob(const QUuid &jobId);
    QUuid job() const { return m_jobId; }
    bool isFinished() const { return m_finished; }
    bool abortRequested() const { return m_abortRequested; }

public Q_SLOTS:
    // Shows the errors of an error-list info and asks "Continue?"; true
    // for Yes.
    bool errorInfo(const OV_WorkerInfo &info);
    void jobFinished(const QUuid &jobId);

private Q_SLOTS:
    void on_btAbortExport_clicked();

private:
    void connectJobFinished();

    Ui::OV_ImportProgressDialog *ui;
    QPointer<OV_ImportXMLController> m_controller;
    QUuid m_jobId;
    bool m_connected = false;
    bool m_finished = false;
    bool m_abortRequested = false;
};
