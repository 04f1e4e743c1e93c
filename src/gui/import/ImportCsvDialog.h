#pragma once

#include "import/OV_WorkerInfo.h"
#include "models/OV_ImportCsvEntryModel.h"

#include <QDialog>
#include <QModelIndex>
#include <QUuid>

class ImportProgressViewDelegate;
class OV_ImportCSVController;
namespace Ui {
class ImportCsvDialog;
}

// Runs one import profile as a CSV import job: the controller loads the
// profile's rows on its worker thread, "Start Import" imports them there,
// and each row shows its progress, status and counts. A double click shows
// a row's errors, change log and source file. Closing during the job asks
// first and cancels it; every close emits csvImportFinished.
class ImportCsvDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImportCsvDialog(OV_ImportCSVController *controller, QWidget *parent = nullptr);
    ~ImportCsvDialog() override;

    // Starts loading the profile's rows; called once, before exec().
    void loadProfile(const QUuid &profileId);

    OV_ImportCsvEntryModel *jobModel() { return &m_rows; }
    bool isRunning() const { return m_running; }
    bool isFinished() const { return m_finished; }

    void reject() override;
    void done(int result) override;

Q_SIGNALS:
    // Once, when the dialog closes.
    void csvImportFinished();

public Q_SLOTS:
    void jobFinished(const QUuid &id, int errors);
    void jobFinished(const QUuid &id);

private Q_SLOTS:
    void on_btImportButton_clicked();
    void currentImportItemChanged(int index);
    void statusChanged(int index, const QString &newStatus);
    void statusChanged(const QString &newStatus);
    void setMaximum(int max);
    void setValue(int value);
    void setElapsedTime(qlonglong elapsed);
    void setElapsedTime(int index, int sec, const QString &message);
    void setImportInfo(int newItems, int changedItems, int errors, int warnings, int itemsProcessed);
    void setCodePage(const QString &codePage);
    void on_tvImportStatus_doubleClicked(const QModelIndex &index);
    void setChangeLog(int index, const QString &changeLogfilePathName);
    void progressInfo(const QUuid &jobId, const OV_WorkerInfo &info);
    // Shows an error list and asks "Continue?"; the worker waits for it.
    bool errorInfo(const OV_WorkerInfo &info);

private:
    void finish();
    // The code page the row's file was read with.
    QString codePageOf(const OV_ImportCsvEntry &row) const;

    Ui::ImportCsvDialog *ui;
    OV_ImportCSVController *m_controller;
    QUuid m_loadingJob;
    QUuid m_importJob;
    OV_ImportCsvEntryModel m_rows;
    ImportProgressViewDelegate *m_delegate;
    bool m_running = false;
    bool m_finished = false;
    bool m_closed = false;
};
