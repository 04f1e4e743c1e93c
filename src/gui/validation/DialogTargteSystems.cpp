/*
 * Builds the window from its generated form and deletes the form object with the dialog.
 */
#include "gui/validation/DialogTargteSystems.h"

#include "gui/validation/FormTargetSystems.h"

#include "ui_DialogTargteSystems.h"

DialogTargteSystems::DialogTargteSystems(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DialogTargteSystems)
{
    ui->setupUi(this);
}

DialogTargteSystems::~DialogTargteSystems()
{
    delete ui;
}
