/*
 * Wraps the check editor in a dialog that ends with Save or Cancel. The entry lives in the editor
 * form; setEntry() and getEntry() pass it through, so a caller sets it, runs the dialog and reads
 * it back once accepted.
 */
#include "gui/validation/EditValidationEntryDialog.h"

#include "gui/validation/FormEditValidationEntries.h"
#include "ui_EditValidationEntryDialog.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QSettings>

EditValidationEntryDialog::EditValidationEntryDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::EditValidationEntryDialog>())
{
    ui->setupUi(this);
    QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
    const QByteArray geometry = settings.value(QStringLiteral("ValidationDialogGeometry/geometry")).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
}

// Defined here because unique_ptr needs the complete Ui class to delete it.
EditValidationEntryDialog::~EditValidationEntryDialog() = default;

FormEditValidationEntries *EditValidationEntryDialog::editor() const
{
    return ui->editValidationEntries;
}

void EditValidationEntryDialog::setEntry(const OV_ValidationDefEntry &entry)
{
    ui->editValidationEntries->setEntry(entry);
}

void EditValidationEntryDialog::getEntry(OV_ValidationDefEntry &entry) const
{
    ui->editValidationEntries->getEntry(entry);
}

void EditValidationEntryDialog::on_btSave_clicked()
{
    accept();
}

void EditValidationEntryDialog::on_btCancel_clicked()
{
    reject();
}

void EditValidationEntryDialog::closeEvent(QCloseEvent *event)
{
    // accept() and reject() do not pass through here, so Save and Cancel raise no question.
    // Ignoring the event keeps the window open.
    if (result() != QDialog::Accepted) {
        QMessageBox question(QMessageBox::Question, tr("Quit"), tr("Quit without saving ?"),
                             QMessageBox::Yes | QMessageBox::No);
        question.setDefaultButton(QMessageBox::NoButton);
        if (question.exec() != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
}
