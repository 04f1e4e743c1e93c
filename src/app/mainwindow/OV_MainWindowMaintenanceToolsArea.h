#pragma once
// Configuration / Validations / Target Systems and Help / care-status
// legend: the target systems editor, modal; the legend, modeless and kept.

#include "app/mainwindow/OV_MainWindowArea.h"

#include <QPointer>

class PflegestatusDialog;

class OV_MainWindowMaintenanceToolsArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowMaintenanceToolsArea(MainWindow *window);

    void editTargetSystems();
    // The one legend window, made on first use.
    void showCareStatusLegend();

private:
    QPointer<PflegestatusDialog> m_legend;
};
