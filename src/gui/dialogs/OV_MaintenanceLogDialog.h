#pragma once

#include <QDialog>

class OV_Logger;
namespace Ui {
class OV_MaintenanceLogDialog;
}

// The log output window: follows the logger's window flag and lines.
class OV_MaintenanceLogDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OV_MaintenanceLogDialog(QWidget *parent = nullptr);
    ~OV_MaintenanceLogDialog() override;

    // Show and close follow the logger directly; lines arrive queued, so a
    // line logged on a worker thread is added on this dialog's thread.
    void followLogger(OV_Logger *logger);

    QString text() const;

public slots:
    void addText(const QString &text);

private slots:
    void on_pbCopyToClipboard_clicked();
    void on_pbClose_clicked();

private:
    Ui::OV_MaintenanceLogDialog *ui;
};
