/*
 * Shows an error text and its data in two separate fields. showError is the one-call way in: it
 * builds the dialog on the stack, fills it through setTexts and blocks in exec until the user
 * closes it.
 */
#include "gui/dialogs/DialogDatabaseError.h"

#include "ui_DialogDatabaseError.h"

#include <QApplication>
#include <QClipboard>

DialogDatabaseError::DialogDatabaseError(QWidget *parent)
    : QDialog(parent), ui(new Ui::DialogDatabaseError)
{
    ui->setupUi(this);
}

DialogDatabaseError::~DialogDatabaseError()
{
    delete ui;
}

void DialogDatabaseError::setTexts(const QString &message, const QString &data)
{
    ui->teDbError->setPlainText(message);
    ui->teData->setPlainText(data);
}

void DialogDatabaseError::showError(QWidget *parent, const QString &message, const QString &data)
{
    DialogDatabaseError dialog(parent);
    dialog.setTexts(message, data);
    dialog.exec();
}

void DialogDatabaseError::on_btCopyToClipboard_clicked()
{
    // Copies only the data field; the error message is not part of the copied text.
    QApplication::clipboard()->setText(ui->teData->toPlainText());
}

void DialogDatabaseError::on_btcloose_clicked()
{
    accept();
}
