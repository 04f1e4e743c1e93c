/*
 * Mirrors the logger in a non-modal window: the logger's signals open it, close it and add lines
 * to it. followLogger makes these connections and is meant to run once per logger, since a second
 * call would connect again and add each line twice.
 */
#include "gui/dialogs/OV_MaintenanceLogDialog.h"

#include "core/shell/OV_Logger.h"

#include "ui_OV_MaintenanceLogDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>

OV_MaintenanceLogDialog::OV_MaintenanceLogDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::OV_MaintenanceLogDialog)
{
    ui->setupUi(this);
}

OV_MaintenanceLogDialog::~OV_MaintenanceLogDialog()
{
    delete ui;
}

void OV_MaintenanceLogDialog::followLogger(OV_Logger *logger)
{
    setModal(false);
    // A direct connection runs the slot on the emitting thread, and widgets may be used only on
    // the GUI thread, so the logger has to emit show and close there.
    connect(logger, &OV_Logger::showDialog, this, &QDialog::show, Qt::DirectConnection);
    connect(logger, &OV_Logger::closeDialog, this, &QDialog::close, Qt::DirectConnection);
    connect(logger, &OV_Logger::addDialogText, this, &OV_MaintenanceLogDialog::addText, Qt::QueuedConnection);
}

QString OV_MaintenanceLogDialog::text() const
{
    return ui->tbLog->toPlainText();
}

void OV_MaintenanceLogDialog::addText(const QString &text)
{
    // Tested when the queued line arrives, not when it was logged, so lines still waiting when the
    // flag goes off are dropped.
    if (!OV_Logger::instance()->isDialogVisible())
        return;
    ui->tbLog->append(text);
    QScrollBar *bar = ui->tbLog->verticalScrollBar();
    // Follows the newest line; the maximum has to be read after the append, which can raise it.
    bar->setValue(bar->maximum());
}

void OV_MaintenanceLogDialog::on_pbCopyToClipboard_clicked()
{
    QGuiApplication::clipboard()->setText(ui->tbLog->toPlainText());
}

void OV_MaintenanceLogDialog::on_pbClose_clicked()
{
    close();
}
