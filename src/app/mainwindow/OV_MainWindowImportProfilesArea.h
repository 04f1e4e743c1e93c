#pragma once
// Configuration / Import / Import Profiles: the one import profile window,
// modeless, whose "Start import" runs a profile as a CSV import job.

#include "app/mainwindow/OV_MainWindowArea.h"

#include <QPointer>

class QDialog;

class OV_MainWindowImportProfilesArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowImportProfilesArea(MainWindow *window);

    void showImportProfiles();
    // The profile window was made and is hidden now (it may have changed
    // assortments).
    bool profilesWindowHidden() const;

private:
    QPointer<QDialog> m_profiles;
};
