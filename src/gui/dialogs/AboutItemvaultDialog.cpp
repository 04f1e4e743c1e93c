/*
 * Fills the about box once, in the constructor: fixed texts, the two version values from
 * OV_Version and a notice built for the current year. The destructor frees the ui object, which
 * has no QObject parent.
 */
#include "gui/dialogs/AboutItemvaultDialog.h"

#include "core/OV_Version.h"

#include "ui_AboutItemvaultDialog.h"

#include <QDate>

AboutItemvaultDialog::AboutItemvaultDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AboutItemvaultDialog)
{
    ui->setupUi(this);
    // The QDialog selector keeps the picture on the dialog itself; a bare rule would also apply to
    // the child widgets.
    setStyleSheet(QStringLiteral("QDialog {background-image: url(:/images/Splashscreens/about.jpg);}"));
    setFixedSize(500, 500);
    ui->lbProjName->setText(QStringLiteral("Orvelo\u00AE Itemvault"));
    ui->lbVersion->setText(tr("Version %1").arg(OV_Version::program));
    ui->labelDBVersion->setText(tr("DB Version of executable %1").arg(OV_Version::database));
    ui->lbRights->setText(rightsNotice(QDate::currentDate().year()));
}

AboutItemvaultDialog::~AboutItemvaultDialog()
{
    delete ui;
}

QString AboutItemvaultDialog::rightsNotice(int year)
{
    // A year of 2025 gives the span 2012–2025.
    return tr("\u00A9 2012\u2013%1 ORVNetwork. All rights reserved.").arg(year);
}
