#include "app/OV_SyncManagerService.h"

#include "app/MainController.h"
#include "db/ORV_Db_Controller.h"
#include "gui/editor/SelectVariableDialog.h"
#include "publishing/Orvelo_Sync_Manager.h"

OV_SyncManagerService::OV_SyncManagerService(MainController *controller, QObject *parent)
    : OV_SyncService(parent)
    , m_controller(controller)
{
    if (Orvelo_Sync_Manager *sync = manager())
        connect(sync, &Orvelo_Sync_Manager::SyncRunningChanged, this, &OV_SyncService::SyncRunningChanged);
}

Orvelo_Sync_Manager *OV_SyncManagerService::manager() const
{
    return m_controller ? m_controller->syncManager() : nullptr;
}

void OV_SyncManagerService::startSync()
{
    if (Orvelo_Sync_Manager *sync = manager())
        sync->startSync();
}

void OV_SyncManagerService::requestStop()
{
    if (Orvelo_Sync_Manager *sync = manager())
        sync->requestStop();
}

bool OV_SyncManagerService::isRunning() const
{
    const Orvelo_Sync_Manager *sync = manager();
    return sync && sync->isRunning();
}

QString OV_SyncManagerService::destinationDir() const
{
    const Orvelo_Sync_Manager *sync = manager();
    return sync ? sync->syncDir() : QString();
}

void OV_SyncManagerService::setDestinationDir(const QString &dir)
{
    if (Orvelo_Sync_Manager *sync = manager())
        sync->setSyncDir(dir);
}

QString OV_SyncManagerService::subDirTemplate() const
{
    const Orvelo_Sync_Manager *sync = manager();
    return sync ? sync->syncDirTemplate() : QString();
}

void OV_SyncManagerService::setSubDirTemplate(const QString &text)
{
    if (Orvelo_Sync_Manager *sync = manager())
        sync->setSyncDirTemplate(text);
}

void OV_SyncManagerService::saveSettings()
{
    if (m_controller)
        m_controller->saveSettings();
}

QAbstractItemModel *OV_SyncManagerService::messageLog()
{
    return m_controller ? &m_controller->logModel() : nullptr;
}

bool OV_SyncManagerService::createTables()
{
    return ORV_Db_Controller::instance()->createTables();
}

bool OV_SyncManagerService::dropTables()
{
    return ORV_Db_Controller::instance()->dropTables();
}

QString OV_SyncManagerService::selectVariable(QWidget *)
{
    SelectVariableDialog chooser;
    chooser.setWindowFlags(Qt::Window);
    if (chooser.exec() != QDialog::Accepted)
        return QString();
    return chooser.pickedName();
}
