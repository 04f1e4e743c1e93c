/*
 * Wraps the entry editor in a dialog that decides when an edited entry may leave it and when
 * unsaved input may be dropped. Saving lets the editor write the form into a fresh entry, checks
 * its assortment, and hands the entry out by signal before the dialog ends. Both ways of closing
 * go through mayDiscard, which relies on the editor's own comparison with its baseline.
 */
#include "gui/exportprofiles/EditExportProfileEntryDialog.h"

#include "gui/users/OV_RightsGuard.h"
#include "gui/exportprofiles/OV_EditExportProfileEnttry.h"
#include "ui_EditExportProfileEntryDialog.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QMessageBox>

EditExportProfileEntryDialog::EditExportProfileEntryDialog(QWidget *parent, QAbstractItemModel *assortments)
    : QDialog(parent)
    , ui(new Ui::EditExportProfileEntryDialog)
{
    ui->setupUi(this);
    OV_RightsGuard::guardWidget(ui->btSave, OV_AccessRights::Scope::ExportSetup);
    ui->editExportProfile->setAssortmentModel(assortments);
}

EditExportProfileEntryDialog::~EditExportProfileEntryDialog()
{
    delete ui;
}

OV_EditExportProfileEnttry *EditExportProfileEntryDialog::editor() const
{
    return ui->editExportProfile;
}

void EditExportProfileEntryDialog::setEntry(const OV_ExportProfileEntry &entry)
{
    ui->editExportProfile->setEntry(entry);
}

void EditExportProfileEntryDialog::on_btSave_clicked()
{
    // Asked again at the click, whatever state the button is in.
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ExportSetup))
        return;
    OV_ExportProfileEntry entry;
    ui->editExportProfile->writeEntry(entry);
    QString refusal;
    // The null test comes first: a null id also gives reference number -1 and would otherwise get
    // the message about a missing row.
    if (entry.assortmentId().isNull())
        refusal = tr("You have to select an assortment to save the entry!");
    else if (ui->editExportProfile->referenceNumber() == -1)
        refusal = tr("The selected assortment was not found in the database. The entry was not saved.");
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, tr("Assortment not set!"), refusal, QMessageBox::Ok);
        raise();
        return;
    }
    entry.setValue(int(OV_ExportProfileEntry::FieldLastExportDate), QDateTime::currentDateTime());
    // Emitted before accept(), and by reference to this local entry, so a directly connected
    // receiver works on the same object.
    Q_EMIT saveEntry(entry);
    accept();
}

bool EditExportProfileEntryDialog::mayDiscard(const QString &text)
{
    if (!ui->editExportProfile->isChanged())
        return true;
    if (QMessageBox::question(this, tr("changed data"), text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        return true;
    raise();
    return false;
}

void EditExportProfileEntryDialog::on_btClose_clicked()
{
    // Close ends with accept() just as Save does. The dialog's result does not tell them apart;
    // the saveEntry signal does.
    if (mayDiscard(tr("Warnign all changes are lost !. Quit without saving ?")))
        accept();
}

void EditExportProfileEntryDialog::closeEvent(QCloseEvent *event)
{
    // accept() has ended the dialog already: nothing left to ask.
    if (!isVisible() || mayDiscard(tr("Quit without saving ? Warning all changes are lost !.")))
        event->accept();
    else
        event->ignore();
}
