#pragma once

#include <QObject>
#include <QString>

class QAbstractItemModel;
class QWidget;

// What the synchronisation dialog needs of the synchronisation manager and
// its owner: start and stop, the two folder settings, the message log and
// the table maintenance of the database controller.
class OV_SyncService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void startSync() = 0;
    virtual void requestStop() = 0;
    virtual bool isRunning() const = 0;

    virtual QString destinationDir() const = 0;
    virtual void setDestinationDir(const QString &dir) = 0;
    virtual QString subDirTemplate() const = 0;
    virtual void setSubDirTemplate(const QString &text) = 0;
    // Stores the folder settings ("syncDir", "syncDirTemplate").
    virtual void saveSettings() = 0;

    // One row per line the synchronisation logged.
    virtual QAbstractItemModel *messageLog() = 0;

    virtual bool createTables() = 0;
    virtual bool dropTables() = 0;

    // Lets the user choose a template variable; an empty text when cancelled.
    virtual QString selectVariable(QWidget *parent) = 0;

signals:
    void SyncRunningChanged(bool running);
};
