#pragma once
// Follows one exchange-XML import job of the XML import controller: the
// export progress dialog with the import's texts, the import controller's
// log, progress and end, the question whether to go on despite errors,
// and an abort of the job (its writes are rolled back).

#include "gui/exportprofiles/ExportProgressDialog.h"
#include "import/OV_WorkerInfo.h"

#include <QPointer>
#include <QUuid>

class OV_ImportXMLController;

class OV_ImportProgressDialog : public ExportProgressDialog
{
    Q_OBJECT
public:
    OV_ImportProgressDialog(OV_ImportXMLController *controller, QWidget *parent = nullptr);

    // Attaches the dialog to the job: its log, and while it runs its
    // thread's progress and questions.
    void setJob(const QUuid &jobId) override;
    void connectJobFinished() override;

public Q_SLOTS:
    // Shows the errors of an error-list info and asks "Continue?"; true
    // for Yes.
    bool errorInfo(const OV_WorkerInfo &info);

protected:
    bool cancelJob() override;
    QString cancellingText() const override;

private:
    QPointer<OV_ImportXMLController> m_importController;
};
