/*
 * Fills a form from data the caller hands in and turns its two buttons into accept or reject;
 * nothing is published here, so the caller acts on the result of exec(). Errors pass through
 * errorLines() into a string list model behind the list view, and the counts are copied out of the
 * settings once.
 */
#include "gui/publishing/ContinuePublishDialog.h"

#include "export/OV_PublishSettings.h"
#include "ui_ContinuePublishDialog.h"

#include <QStringListModel>

ContinuePublishDialog::ContinuePublishDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ContinuePublishDialog)
    , m_errors(new QStringListModel(this))
{
    ui->setupUi(this);
    ui->lvErrors->setModel(m_errors);
}

ContinuePublishDialog::~ContinuePublishDialog()
{
    delete ui;
}

QStringList ContinuePublishDialog::errorLines(const QList<OV_Error> &errors)
{
    QStringList lines;
    lines.reserve(errors.size());
    for (const OV_Error &error : errors) {
        QString text = error.message();
        // "\r\n" goes first so that "a\r\nb" becomes "a b"; replacing "\n" first would leave a
        // stray "\r" in front of the blank.
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines.append(text);
    }
    return lines;
}

void ContinuePublishDialog::setErrors(const QList<OV_Error> &errors)
{
    m_errors->setStringList(errorLines(errors));
}

void ContinuePublishDialog::setCounts(const OV_PublishSettings &settings)
{
    ui->leNotPublishedMedia->setText(QString::number(settings.unpublishableMediaCount));
    ui->edNotPublishedArticles->setText(QString::number(settings.unpublishableArticleCount));
    ui->lePublishedMedia->setText(QString::number(settings.mediaCount));
    ui->edPublishedArticles->setText(QString::number(settings.articleCount));
}

void ContinuePublishDialog::on_btPiublish_clicked()
{
    accept();
}

void ContinuePublishDialog::on_btCancel_clicked()
{
    reject();
}
