/*
 * Hosts the pages for mapping groups, their mappings and the code lists, and guards their unsaved
 * changes. Groups and mappings share the first tab through a stacked widget: the groups page asks
 * by signal to open the mappings page, and saving or cancelling there leads back. Leaving a tab
 * and closing the dialog both go through settleChanges, which saves, drops or refuses. In its
 * helpers a null tab pointer stands for both tabs.
 */
#include "gui/codelists/EditCodeListDialog.h"
#include "ui_EditCodeListDialog.h"

#include "gui/users/OV_RightsGuard.h"

#include "gui/codelists/FormEditCodeListMappingGroups.h"
#include "gui/codelists/FormEditCodeLists.h"
#include "gui/codelists/FormMapCodeListsToDatatype.h"

#include "codelists/OV_CodeListTables.h"

#include <QMessageBox>
#include <QSignalBlocker>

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
    // tabChanged needs the tab that was left, which the signal does not give, so it is remembered
    // from the start.
    m_shownTab = ui->Tab->currentWidget();
    connect(ui->Tab, &QTabWidget::currentChanged, this, &EditCodeListDialog::tabChanged);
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
    using M = OV_CodeListMappingTableObject;
    const QList<OV_CodeListMapping> mappings = M::instance()->select({id}, M::WhereByGroup);
    // The page holds the group's id, because saveMappingEntries reads it back from there.
    ui->MappingEntries->setGroupId(id);
    ui->MappingEntries->loadMappings(mappings);
    ui->stackedWidget->setCurrentWidget(ui->MappingEntries);
}

bool EditCodeListDialog::saveMappingEntries()
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return false;
    const QUuid id = ui->MappingEntries->groupId();
    const QList<OV_CodeListMapping> mappings = ui->MappingEntries->collectMappings();
    // A failed write returns before the page is left, so the user's edits stay; storeMappings has
    // shown the message.
    if (!FormEditCodeListMappingGroups::storeMappings(this, id, mappings))
        return false;
    Q_EMIT codeListMappingsSaved();
    // Once stored, saving ends as cancelling does: the modified flag is cleared and the groups
    // page reads the mappings again.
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
    // accept leads to done, where unsaved changes are asked about.
    accept();
}

QStringList EditCodeListDialog::unsavedChanges() const
{
    return unsavedChanges(nullptr);
}

QStringList EditCodeListDialog::unsavedChanges(const QWidget *tab) const
{
    const bool groups = !tab || tab == ui->CodeListMappingGroups;
    const bool lists = !tab || tab == ui->CodeLists;
    QStringList changes;
    if (groups && ui->MappingEntries->isModified())
        changes << tr("Mappings of the group \"%1\"").arg(ui->MappingGroups->currentGroupName());
    if (groups && ui->MappingGroups->isModified())
        changes << tr("Mapping group \"%1\"").arg(ui->MappingGroups->currentGroupName());
    if (lists && ui->CodeListEditor->isModified())
        changes << tr("Codelist \"%1\"").arg(ui->CodeListEditor->currentList().name());
    return changes;
}

bool EditCodeListDialog::saveChanges(const QWidget *tab)
{
    // The first failed write ends the saving; a page written before it stays written.
    if (!tab || tab == ui->CodeListMappingGroups) {
        if (ui->MappingEntries->isModified() && !saveMappingEntries())
            return false;
        if (!ui->MappingGroups->save())
            return false;
    }
    // For the groups tab the left side is true and the code lists are not touched. For the lists
    // tab or a null pointer it is false, and the result of their save decides.
    return (tab && tab != ui->CodeLists) || ui->CodeListEditor->save();
}

void EditCodeListDialog::dropChanges(const QWidget *tab)
{
    if (!tab || tab == ui->CodeListMappingGroups) {
        // An open mappings page is left even without changes, so the tab shows its groups again.
        if (ui->MappingEntries->isModified() || ui->stackedWidget->currentWidget() == ui->MappingEntries)
            cancelMappingEntries();
        if (ui->MappingGroups->isModified())
            ui->MappingGroups->reloadGroup();
    }
    if ((!tab || tab == ui->CodeLists) && ui->CodeListEditor->isModified())
        ui->CodeListEditor->reload();
}

bool EditCodeListDialog::settleChanges(const QWidget *tab, const QString &question)
{
    const QStringList changes = unsavedChanges(tab);
    if (changes.isEmpty())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Orvelo Itemvault - Manage Codelists"),
        tr("There are unsaved changes:\n%1\n\n%2").arg(changes.join(QLatin1Char('\n')), question),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // A save that fails counts as staying.
    if (answer == QMessageBox::Save)
        return saveChanges(tab);
    if (answer == QMessageBox::Discard) {
        dropChanges(tab);
        return true;
    }
    // Cancel, which is also what Escape in the message box gives, keeps the changes and stops the
    // caller.
    return false;
}

void EditCodeListDialog::tabChanged(int index)
{
    QWidget *entered = ui->Tab->widget(index);
    if (entered == m_shownTab)
        return;
    // The tab widget has switched already, so staying means switching back; the blocker keeps that
    // from being signalled as another change.
    if (!settleChanges(m_shownTab, tr("Do you want to save them before leaving the page?"))) {
        // Back to the page with its changes.
        const QSignalBlocker blocker(ui->Tab);
        ui->Tab->setCurrentWidget(m_shownTab);
        return;
    }
    // Set after the question, which has to be about the tab being left.
    m_shownTab = entered;
    // Lists added or removed on one tab show on the other.
    if (entered == ui->CodeListMappingGroups)
        ui->MappingGroups->loadGroups();
    else if (entered == ui->CodeLists)
        ui->CodeListEditor->reload();
}

void EditCodeListDialog::done(int result)
{
    // accept, reject and the window's close button all end here, so one question covers them.
    // Returning without the base call leaves the dialog open.
    if (!settleChanges(nullptr, tr("Do you want to save them before closing?")))
        return;
    QDialog::done(result);
}
