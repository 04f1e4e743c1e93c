#pragma once
// The web service in the main window: Debug / Synchronisation (start, stop
// and the log of the controller's assortment synchronisation) and the
// question whether to take a newer code-list configuration.

#include "app/mainwindow/OV_MainWindowArea.h"

#include <QString>

class OV_MainWindowWebServiceArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowWebServiceArea(MainWindow *window);

    void showSynchronisation();
    // A code-list configuration: when it is newer than the stored lists the
    // user is asked, and on yes it is downloaded and imported; true when
    // the lists were updated.
    bool takeCodeListConfig(const QString &type, const QString &version, const QString &url);
};
