#include "gui/codelists/EditCodeListDialog.h"
#include "ui_EditCodeListDialog.h"

#include "gui/codelists/FormEditCodeListMappingGroups.h"
#include "gui/codelists/FormEditCodeLists.h"
#include "gui/codelists/FormMapCodeListsToDatatype.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_CodeListMapping_Db_Object.h"
#include "db/tables/OV_CodeList_Db_Object.h"

#include <QMessageBox>

EditCodeListDialog::EditCodeListDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::EditCodeListDialog)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    connect(ui->MappingGroups, &FormEditCodeListMappingGroups::requestClose, this, &EditCodeListDialog::requestClose);
    connect(ui->MappingGroups, &FormEditCodeListMappingGroups::editCodeListMappingGroup, this,
            &EditCodeListDialog::editCodeListMappingGroup);
    connect(ui->MappingEntries, &FormMapCodeListsToDatatype::save, this, &EditCodeListDialog::saveMappingEntries);
    connect(ui->MappingEntries, &FormMapCodeListsToDatatype::cancel, this, &EditCodeListDialog::cancelMappingEntries);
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

FormMapCodeListsToDatatype *EditCodeListDialog::mappingPage() const
{
    return ui->MappingEntries;
}

void EditCodeListDialog::editCodeListMappingGroup(const QUuid &id)
{
    using M = OV_CodeListMapping_Db_Object;
    const QList<OrveloItem> mappings = M::instance()->select({id}, M::WhereByGroup);
    ui->MappingEntries->setGroupId(id);
    ui->MappingEntries->loadMappings(mappings);
    ui->stackedWidget->setCurrentWidget(ui->MappingEntries);
}

bool EditCodeListDialog::saveMappingEntries()
{
    const QUuid id = ui->MappingEntries->groupId();
    const QList<OrveloItem> mappings = ui->MappingEntries->collectMappings();
    const QString error = OV_TransactionScope::run(OV_CodeListMapping_Db_Object::instance()->connection(), [&]() {
        return FormEditCodeListMappingGroups::replaceMappings(id, mappings);
    });
    if (!error.isEmpty()) {
        QMessageBox::critical(this, tr("error"), tr("can not save codelist mapping, error : %1").arg(error));
        return false;
    }
    OV_ClassSystemManager::instance()->reloadCodeListMappings();
    cancelMappingEntries();
    return true;
}

void EditCodeListDialog::cancelMappingEntries()
{
    ui->MappingEntries->clearModified();
    ui->stackedWidget->setCurrentWidget(ui->MappingGroups);
    // The group shows what is stored.
    ui->MappingGroups->reloadGroup();
}

void EditCodeListDialog::requestClose()
{
    accept();
}

QStringList EditCodeListDialog::unsavedChanges() const
{
    using L = OV_CodeList_Db_Object;
    QStringList changes;
    if (ui->MappingEntries->isModified())
        changes << tr("Mappings of the group \"%1\"").arg(ui->MappingGroups->currentGroupName());
    if (ui->MappingGroups->isModified())
        changes << tr("Mapping group \"%1\"").arg(ui->MappingGroups->currentGroupName());
    if (ui->CodeListEditor->isModified())
        changes << tr("Codelist \"%1\"").arg(ui->CodeListEditor->currentList().value(L::FieldName).toString());
    return changes;
}

bool EditCodeListDialog::saveChanges()
{
    if (ui->MappingEntries->isModified() && !saveMappingEntries())
        return false;
    return ui->MappingGroups->save() && ui->CodeListEditor->save();
}

void EditCodeListDialog::dropChanges()
{
    if (ui->MappingEntries->isModified() || ui->stackedWidget->currentWidget() == ui->MappingEntries)
        cancelMappingEntries();
    if (ui->MappingGroups->isModified())
        ui->MappingGroups->reloadGroup();
    if (ui->CodeListEditor->isModified())
        ui->CodeListEditor->reload();
}

void EditCodeListDialog::done(int result)
{
    const QStringList changes = unsavedChanges();
    if (!changes.isEmpty()) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, tr("Orvelo Itemvault - Manage Codelists"),
            tr("There are unsaved changes:\n%1\n\nDo you want to save them before closing?").arg(changes.join(QLatin1Char('\n'))),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Save) {
            if (!saveChanges())
                return;
        } else if (answer == QMessageBox::Discard) {
            dropChanges();
        } else {
            return;
        }
    }
    QDialog::done(result);
}
