#pragma once

#include "core/OV_Version.h"

#include <QMainWindow>
#include <QSortFilterProxyModel>

class QLabel;
class ClickableLabel;
class OV_MaintenanceLogDialog;
class OV_SmoothProgressBar;

namespace Ui {
class MainWindow;
}

// The desktop program's main window, a shell over the process-wide
// MainController: it shows the controller's models and reports its errors.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static QString versionText() { return OV_Version::program; }
    static QString processVersion();

    explicit MainWindow(const QString &connectionText, QWidget *parent = nullptr);
    ~MainWindow() override;

    Ui::MainWindow *form() const { return ui; }

signals:
    void close_Splashscreen();

public slots:
    void showError(int id, const QString &error);
    void setStatus(const QString &status);
    void dbConnected(bool ok);
    void on_ToolBarToggle_changed();
    void on_actionQuit_triggered();
    void on_actionPaths_triggered();
    void on_actionAboutIV_triggered();
    void on_actionORVN_Support_triggered();
    void on_actionAttributions_triggered();

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyTitle();
    void hideUnusedActions();
    void buildStatusBar();
    void readToolbarSetting();
    // "Connected to Orvelo® as ..." from the first client and the connection.
    void updateConnectionLabel();

    Ui::MainWindow *ui;
    QLabel *m_pStatusLabel = nullptr;
    ClickableLabel *m_pConnectionLabel = nullptr;
    OV_MaintenanceLogDialog *m_pMaintenanceLogDialog = nullptr;
    OV_SmoothProgressBar *m_pStatusProgressBar = nullptr;
    int m_showToolbar = 0;
};
