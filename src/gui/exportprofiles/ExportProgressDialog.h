#pragma once
// Follows one job: a main and a detail progress bar, the job's log lines
// and a button that cancels the job and, once the job has ended, closes
// the dialog. For export profile jobs of the export profile controller;
// other jobs derive and replace setJob, connectJobFinished and cancelJob.

#include <QDialog>
#include <QPointer>
#include <QUuid>

class OV_ExportProfileController;
class QListView;
class QProgressBar;
class QPushButton;
namespace Ui {
class ExportProgressDialog;
}

class ExportProgressDialog : public QDialog
{
    Q_OBJECT
public:
    // controller: the one that runs the export jobs (may be null for
    // subclasses that follow jobs of another controller).
    explicit ExportProgressDialog(OV_ExportProfileController *controller, QWidget *parent = nullptr);
    ~ExportProgressDialog() override;

    // Attaches the dialog to the job: its log, its progress and its end.
    virtual void setJob(const QUuid &jobId);
    // Connects the end of the controller's jobs, once.
    virtual void connectJobFinished();

    QUuid job() const { return m_jobId; }
    bool isFinished() const { return m_finished; }
    bool abortRequested() const { return m_abortRequested; }

public Q_SLOTS:
    void jobFinished(const QUuid &jobId);
    void setMainMaximum(int v);
    void setMainValue(int v);
    void setDetailMaximum(int v);
    void setDetailValue(int v);

private Q_SLOTS:
    void on_btAbortExport_clicked();

protected:
    // Asks the job's controller to stop the job; false when it cannot.
    virtual bool cancelJob();
    // The button's text while the cancel is under way.
    virtual QString cancellingText() const;

    // The form's parts, for subclasses.
    QProgressBar *mainProgress() const;
    QProgressBar *detailProgress() const;
    QListView *logView() const;
    QPushButton *abortButton() const;

    QUuid m_jobId;
    bool m_connected = false;
    bool m_finished = false;
    bool m_abortRequested = false;

private:
    Ui::ExportProgressDialog *ui;
    void jobProgressChanged(const QUuid &jobId, int type, int value);

    QPointer<OV_ExportProfileController> m_controller;
};
