/*
 * Shows the outcome of a finished publish from the settings and errors the caller hands in before
 * exec(). The errors take the same one-line form as in ContinuePublishDialog, whose errorLines()
 * is used for both.
 */
#include "gui/publishing/PublishResultDialog.h"

#include "core/shell/OV_PathSettings.h"
#include "export/OV_PublishSettings.h"
#include "gui/publishing/ContinuePublishDialog.h"
#include "ui_PublishResultDialog.h"

#include <QDesktopServices>
#include <QStringListModel>
#include <QUrl>

PublishResultDialog::PublishResultDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::PublisResultDialog)
    , m_errors(new QStringListModel(this))
{
    ui->setupUi(this);
    ui->lvErrors->setModel(m_errors);
}

PublishResultDialog::~PublishResultDialog()
{
    delete ui;
}

void PublishResultDialog::setErrors(const QList<OV_Error> &errors)
{
    m_errors->setStringList(ContinuePublishDialog::errorLines(errors));
}

void PublishResultDialog::setResult(const OV_PublishSettings &settings)
{
    // The two modes are separate flags, so one run can show "Complete" for articles and "Delta"
    // for media.
    ui->edExportType->setText(settings.deltaExport ? tr("Delta") : tr("Complete"));
    ui->edMediaExportType->setText(settings.mediaDeltaExport ? tr("Delta") : tr("Complete"));
    ui->edPublishedArticles->setText(QString::number(settings.articleCount));
    ui->edPublishedMedia->setText(QString::number(settings.mediaCount));
    ui->edValidationErrors->setText(QString::number(settings.formalErrorCount));
}

void PublishResultDialog::on_btOk_clicked()
{
    accept();
}

void PublishResultDialog::on_btShowLog_clicked()
{
    // The folder is looked up on each click; fromLocalFile() makes a proper file URL of the path,
    // drive letters included.
    const QString folder = OV_PathSettings::instance()->value(OV_PathSettings::ValidationReport).toString();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
