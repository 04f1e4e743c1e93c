/*
 * Runs one of four bulk deletions on a list of articles fixed at construction. Each button passes
 * its kind and a phrase for the question to execute(), which checks the right, asks, deletes and
 * reports. The date of the form goes along with each kind, though only the EK price question
 * mentions it.
 */
#include "gui/articletools/AdminDeleteLists.h"
#include "ui_AdminDeleteLists.h"

#include "gui/users/OV_RightsGuard.h"

#include <QLocale>
#include <QMessageBox>

AdminDeleteLists::AdminDeleteLists(const QList<QUuid> &articleIds, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::AdminDeleteLists>())
    , m_articleIds(articleIds)
{
    ui->setupUi(this);
}

AdminDeleteLists::~AdminDeleteLists() = default;

void AdminDeleteLists::execute(OV_AdminListDeletion::Kind kind, const QString &what)
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::BulkChanges))
        return;
    const QString question = tr("Delete %1 of %n article(s)?", nullptr, int(m_articleIds.size())).arg(what);
    // No is the default button, so pressing Return by habit deletes nothing.
    if (QMessageBox::question(this, tr("Delete Lists"), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const QString error = OV_AdminListDeletion::run(kind, m_articleIds, ui->dtEdit->date());
    if (!error.isEmpty()) {
        // The error ends in the statement, one marker per id: cut short.
        const qsizetype shown = 400;
        // An error of 1000 characters is shown as its first 400 followed by " ..."; one of exactly
        // 400 is shown whole.
        const QString text = error.size() > shown ? error.left(shown) + QStringLiteral(" ...") : error;
        QMessageBox::critical(this, tr("Error"), tr("Nothing was deleted: %1").arg(text));
        return;
    }
    QMessageBox::information(this, QStringLiteral("Done"), QStringLiteral("Finished!"));
}

void AdminDeleteLists::on_pbExecuteEKPreis_clicked()
{
    // The date is read here for the question and again in execute() for the deletion. The modal
    // question keeps the form from being edited in between, so both are the same day.
    execute(OV_AdminListDeletion::Kind::EkPrices,
            tr("the EK prices valid from before %1").arg(QLocale().toString(ui->dtEdit->date(), QLocale::ShortFormat)));
}

void AdminDeleteLists::on_pbExecuteFreitexte_clicked()
{
    execute(OV_AdminListDeletion::Kind::GermanTexts, tr("the German free texts"));
}

void AdminDeleteLists::on_pbExecuteMedien_clicked()
{
    execute(OV_AdminListDeletion::Kind::OrveloMedia, tr("the Orvelo media"));
}

void AdminDeleteLists::on_pbExecuteDimensions_clicked()
{
    execute(OV_AdminListDeletion::Kind::AabDimensions, tr("the AAB dimensions"));
}

void AdminDeleteLists::on_pbClose_clicked()
{
    close();
}
