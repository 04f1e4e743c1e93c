#include "gui/codelists/EditCodeListDialog.h"
#include "ui_EditCodeListDialog.h"

#include "gui/codelists/FormEditCodeListMappingGroups.h"
#include "gui/codelists/FormEditCodeLists.h"

EditCodeListDialog::EditCodeListDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::EditCodeListDialog)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    connect(ui->MappingGroups, &FormEditCodeListMappingGroups::requestClose, this, &EditCodeListDialog::requestClose);
    // Lists added or removed on one tab show on the other.
    connect(ui->Tab, &QTabWidget::currentChanged, this, [this](int index) {
        if (ui->Tab->widget(index) == ui->CodeListMappingGroups && ui->CodeListEditor->save())
            ui->MappingGroups->loadGroups();
        else if (ui->Tab->widget(index) == ui->CodeLists && ui->MappingGroups->save())
            ui->CodeListEditor->reload();
    });
}

EditCodeListDialog::~EditCodeListDialog()
{
    delete ui;
}

FormEditCodeListMappingGroups *EditCodeListDialog::groupsPage() const
{
    return ui->MappingGroups;
}

FormEditCodeLists *EditCodeListDialog::codeListsPage() const
{
    return ui->CodeListEditor;
}

void EditCodeListDialog::requestClose()
{
    accept();
}

void EditCodeListDialog::done(int result)
{
    if (!ui->MappingGroups->save() || !ui->CodeListEditor->save())
        return;
    QDialog::done(result);
}
