#pragma once

#include <QDialog>

class OV_SyncService;
namespace Ui {
class SynchronisationDialog;
}

// Starts and stops the synchronisation, shows its state and log, edits its
// folder settings and offers the table maintenance.
class SynchronisationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SynchronisationDialog(OV_SyncService *sync, QWidget *parent = nullptr);
    ~SynchronisationDialog() override;

public slots:
    void messageLogRowsInserted(const QModelIndex &parent, int first, int last);
    void SyncRunningChanged(bool running);

private slots:
    void on_btStartSync_clicked();
    void on_btStopSync_clicked();
    void on_btDropTables_clicked();
    void on_btCreateTables_clicked();
    void on_btAddVariable_clicked();
    void on_btSelecteDestDir_clicked();
    void on_edDestPath_editingFinished();
    void on_edSubDirTemplate_editingFinished();

private:
    Ui::SynchronisationDialog *ui;
    OV_SyncService *m_sync;
};
