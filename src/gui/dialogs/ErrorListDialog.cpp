/*
 * Shows a description and a read-only list whose rows come from a string list model. The texts can
 * be set in any order and replaced at any time, since the setters only write to the label and the
 * model.
 */
#include "gui/dialogs/ErrorListDialog.h"

#include "ui_ErrorListDialog.h"

#include <QStringListModel>

ErrorListDialog::ErrorListDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ErrorListDialog)
    , m_errors(new QStringListModel(this))
{
    ui->setupUi(this);
    ui->lvErrors->setModel(m_errors);
    ui->lvErrors->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

ErrorListDialog::~ErrorListDialog()
{
    delete ui;
}

void ErrorListDialog::setMessage(const QString &message)
{
    ui->lbDescription->setText(message);
}

void ErrorListDialog::setErrors(const QStringList &errors)
{
    // Replaces the whole list; an empty list clears the view.
    m_errors->setStringList(errors);
}

void ErrorListDialog::on_btOk_clicked()
{
    accept();
}
