#pragma once
// The synchronisation dialog's view of the main controller: its
// synchronisation manager, its message log, its settings and the database
// controller's table maintenance.

#include "gui/dialogs/OV_SyncService.h"

#include <QPointer>

class MainController;
class Orvelo_Sync_Manager;

class OV_SyncManagerService : public OV_SyncService
{
    Q_OBJECT
public:
    explicit OV_SyncManagerService(MainController *controller, QObject *parent = nullptr);

    void startSync() override;
    void requestStop() override;
    bool isRunning() const override;

    QString destinationDir() const override;
    void setDestinationDir(const QString &dir) override;
    QString subDirTemplate() const override;
    void setSubDirTemplate(const QString &text) override;
    void saveSettings() override;

    QAbstractItemModel *messageLog() override;

    bool createTables() override;
    bool dropTables() override;

    // The variable chooser, modal in a window of its own; the chosen
    // field's text, empty when cancelled.
    QString selectVariable(QWidget *parent) override;

private:
    Orvelo_Sync_Manager *manager() const;

    QPointer<MainController> m_controller;
};
