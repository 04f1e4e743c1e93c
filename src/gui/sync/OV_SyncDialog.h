#pragma once
// The assortment synchronisation of the main controller: Start and Stop,
// whether it is running, its message log, and the folder (with its
// template) below which media of synchronised articles are saved.

#include <QDialog>
#include <QPointer>

class QAbstractItemModel;
class Orvelo_Sync_Manager;

namespace Ui {
class OV_SyncDialog;
}

class OV_SyncDialog : public QDialog
{
    Q_OBJECT
public:
    // log: the lines the dialog lists (the controller's message log).
    OV_SyncDialog(Orvelo_Sync_Manager *manager, QAbstractItemModel *log, QWidget *parent = nullptr);
    ~OV_SyncDialog() override;

    Ui::OV_SyncDialog *form() const { return ui; }

private Q_SLOTS:
    void showRunning(bool running);
    void on_btStart_clicked();
    void on_btStop_clicked();
    void on_edSyncDir_editingFinished();
    void on_edSyncDirTemplate_editingFinished();

private:
    Ui::OV_SyncDialog *ui;
    QPointer<Orvelo_Sync_Manager> m_manager;
};
