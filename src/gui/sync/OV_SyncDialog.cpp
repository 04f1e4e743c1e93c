#include "gui/sync/OV_SyncDialog.h"
#include "ui_OV_SyncDialog.h"

#include "publishing/Orvelo_Sync_Manager.h"

#include <QAbstractItemModel>

OV_SyncDialog::OV_SyncDialog(Orvelo_Sync_Manager *manager, QAbstractItemModel *log, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::OV_SyncDialog)
    , m_manager(manager)
{
    ui->setupUi(this);
    ui->lvLog->setModel(log);
    if (log) {
        // The newest line stays in sight.
        connect(log, &QAbstractItemModel::rowsInserted, ui->lvLog, [this] { ui->lvLog->scrollToBottom(); });
    }
    const bool usable = !m_manager.isNull();
    ui->btStart->setEnabled(usable);
    ui->btStop->setEnabled(usable);
    ui->edSyncDir->setEnabled(usable);
    ui->edSyncDirTemplate->setEnabled(usable);
    if (usable) {
        ui->edSyncDir->setText(m_manager->syncDir());
        ui->edSyncDirTemplate->setText(m_manager->syncDirTemplate());
        connect(m_manager, &Orvelo_Sync_Manager::SyncRunningChanged, this, &OV_SyncDialog::showRunning);
    }
    showRunning(usable && m_manager->isRunning());
}

OV_SyncDialog::~OV_SyncDialog()
{
    delete ui;
}

void OV_SyncDialog::showRunning(bool running)
{
    ui->lbState->setText(running ? tr("running") : tr("stopped"));
}

void OV_SyncDialog::on_btStart_clicked()
{
    if (m_manager)
        m_manager->startSync();
}

void OV_SyncDialog::on_btStop_clicked()
{
    if (m_manager)
        m_manager->requestStop();
}

void OV_SyncDialog::on_edSyncDir_editingFinished()
{
    if (m_manager)
        m_manager->setSyncDir(ui->edSyncDir->text());
}

void OV_SyncDialog::on_edSyncDirTemplate_editingFinished()
{
    if (m_manager)
        m_manager->setSyncDirTemplate(ui->edSyncDirTemplate->text());
}
