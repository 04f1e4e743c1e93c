#pragma once
// The ECLASS migration: of an assortment's products (menu), of the marked
// products (the article list's context menu), and continued from a job
// ticket. The list is read again when the dialog has ended.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowEClassMigrationArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowEClassMigrationArea(MainWindow *window);

    void migrate();
    void continueMigration();
    void migrateMarked();

private:
    void migrationEnded();
};
