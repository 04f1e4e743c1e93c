/*
 * Edits mapping groups: a list of groups, the name and type of the chosen one, and the rows that
 * map code lists to data items and fields. Choosing a group copies its stored mappings into
 * m_mappings; edits stay in the widgets and that model until Save writes the group and its rows in
 * one transaction. m_edits tracks whether anything is unsaved and saves before another row is
 * shown. The buttons that add, open, export and import save first, because loading overwrites the
 * fields. After a write the class-system manager reloads its mappings.
 */
#include "gui/codelists/FormEditCodeListMappingGroups.h"
#include "ui_FormEditCodeListMappingGroups.h"

#include "gui/users/OV_RightsGuard.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "codelists/OV_CodeListTables.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "gui/codelists/AddGroupDialog.h"
#include "gui/codelists/CodeListEditing.h"
#include "gui/widgets/OV_NewEntryRow.h"

#include <QMessageBox>

namespace {
namespace formeditmappinggroups {

using L = OV_CodeListTableObject;
using M = OV_CodeListMappingTableObject;
using G = OV_CodeListMappingGroupTableObject;

// A where definition the tables do not define: every row.
constexpr int EveryGroupRow = -2;

const QString exportTitle = QStringLiteral("Orvelo Itemvault - Export Codelist Mapping");
const QString deleteTitle = QStringLiteral("Orvelo Itemvault - Delete mapping group");

} // namespace formeditmappinggroups
} // namespace

using namespace formeditmappinggroups;

FormEditCodeListMappingGroups::FormEditCodeListMappingGroups(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormEditCodeListMappingGroups)
{
    ui->setupUi(this);
    // Made before the signals are connected, as their slots go through m_edits. A non-null
    // m_groupId is what counts as a record being shown.
    m_edits = std::make_unique<PendingEdits>(PendingEdits::Page {
        this, ui->tvMappingGroups, ui->btSaveGroup, ui->lbState, [this] { return !m_groupId.isNull(); },
        [this] { return writeGroup(); }, [this](const QModelIndex &index) { showGroupRow(index); },
        [this] { clearGroup(); }});
    const QIcon plus(QStringLiteral(":/images/Icons/other/plus_1.png"));
    if (!plus.isNull()) {
        ui->btAddGroup->setIcon(plus);
        ui->btAddGroup->setText(QString());
    }
    // Filled before currentIndexChanged is connected, so the first item added is not taken for an
    // edit.
    for (const auto &[id, name] : AddGroupDialog::groupTypes())
        ui->type_cb->addItem(name, id);
    ui->tvMappingGroups->setModel(&m_groups);
    m_mappings.setHorizontalHeaderLabels({tr("Code List"), tr("Data Item"), tr("Field")});
    ui->tvCodeListMappingEntries->setModel(&m_mappings);
    ui->tvCodeListMappingEntries->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    OV_NewEntryRow::attachWithButton(ui->tvMappingGroups, ui->btAddGroup, tr("+ New group"));

    // setModel gives the view its selection model, so this connection has to follow it.
    connect(ui->tvMappingGroups->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FormEditCodeListMappingGroups::currentGroupChanged);
    // textEdited reports typing and not setText. The type box and the mapping model also signal
    // changes made by code, which is why filling them needs a Quiet scope.
    connect(ui->edCodelistGrouName, &QLineEdit::textEdited, this, &FormEditCodeListMappingGroups::markModified);
    connect(ui->type_cb, &QComboBox::currentIndexChanged, this, &FormEditCodeListMappingGroups::markModified);
    connect(&m_mappings, &QStandardItemModel::itemChanged, this, &FormEditCodeListMappingGroups::markModified);
    connect(ui->tvMappingGroups, &QAbstractItemView::doubleClicked, this,
            &FormEditCodeListMappingGroups::on_btEditMappings_clicked);
    loadGroups();
}

FormEditCodeListMappingGroups::~FormEditCodeListMappingGroups()
{
    delete ui;
}

// Reads groups and code lists afresh and shows the same group again if it is still there. Unsaved
// edits are lost, so callers settle them first.
void FormEditCodeListMappingGroups::loadGroups()
{
    // Kept by id, as row numbers need not survive the reset and clearGroup empties m_groupId.
    const QUuid shown = m_groupId;
    {
        // Resetting the list and refilling the widgets must neither count as an edit nor start a
        // save of the old record.
        const PendingEdits::Quiet quiet(*m_edits);
        m_groups.resetRows(G::instance()->select({}, EveryGroupRow));
        m_listNames.clear();
        ui->cbCodeList->clear();
        QList<Orvelo_CodeList> lists = L::instance()->select({}, -1);
        std::sort(lists.begin(), lists.end(), [](const Orvelo_CodeList &a, const Orvelo_CodeList &b) {
            return a.name().localeAwareCompare(b.name()) < 0;
        });
        for (const Orvelo_CodeList &list : std::as_const(lists)) {
            // showGroupRow looks names up here, so they must be loaded before a group is shown.
            m_listNames.insert(list.key(), list.name());
            ui->cbCodeList->addItem(list.name(), list.key());
        }
    }
    clearGroup();
    if (!shown.isNull())
        showGroup(shown);
}

bool FormEditCodeListMappingGroups::showGroup(const QUuid &id)
{
    for (int row = 0; row < m_groups.rowCount(); ++row) {
        const QModelIndex index = m_groups.index(row, 0);
        if (m_groups.rows.at(row).groupId() == id) {
            ui->tvMappingGroups->setCurrentIndex(index);
            // Making the row current usually shows the group through currentChanged. If the row
            // was current already no signal comes and m_groupId still differs, so the page is
            // filled here.
            if (m_groupId != id)
                showGroupRow(index);
            return true;
        }
    }
    return false;
}

// Leaves the page without a record: with a null m_groupId later changes do not count and there is
// nothing to save.
void FormEditCodeListMappingGroups::clearGroup()
{
    {
        const PendingEdits::Quiet quiet(*m_edits);
        m_groupId = QUuid();
        ui->edCodelistGrouName->clear();
        m_mappings.removeRows(0, m_mappings.rowCount());
    }
    setModified(false);
}

// Fills the page from a row of the group list and reads its mappings from the database; what was
// on the page is replaced without a question. The index must be valid, since its row is used to
// reach into the list.
void FormEditCodeListMappingGroups::showGroupRow(const QModelIndex &index)
{
    {
        const PendingEdits::Quiet quiet(*m_edits);
        const OV_CodeListMappingGroup &group = m_groups.rows.at(index.row());
        m_groupId = group.groupId();
        ui->edCodelistGrouName->setText(group.name());
        const int type = ui->type_cb->findData(group.groupTypeId());
        if (type >= 0)
            ui->type_cb->setCurrentIndex(type);
        m_mappings.removeRows(0, m_mappings.rowCount());
        for (const OV_CodeListMapping &mapping : M::instance()->select({m_groupId}, M::WhereByGroup)) {
            const QUuid listId = mapping.codeListId();
            // A code list that is not among the loaded names appears by its id.
            auto *list = new QStandardItem(m_listNames.value(listId, listId.toString(QUuid::WithoutBraces)));
            // Read-only because the text is a label for the id under ListRole; editing it would
            // change nothing that is stored.
            list->setEditable(false);
            // The first item carries what has no column: the mapping's key, the list's id and two
            // flags. writeGroup reads them back from there, so a role left out here would be saved
            // with a default value.
            list->setData(mapping.key(), IdRole);
            list->setData(listId, ListRole);
            list->setData(mapping.freeContent(), FreeContentRole);
            list->setData(mapping.showRadioButtons(), RadioRole);
            m_mappings.appendRow({list, new QStandardItem(mapping.dataDefId()), new QStandardItem(mapping.fieldName())});
        }
    }
    setModified(false);
}

void FormEditCodeListMappingGroups::currentGroupChanged(const QModelIndex &current, const QModelIndex &previous)
{
    m_edits->currentChanged(current, previous);
}

void FormEditCodeListMappingGroups::setModified(bool modified)
{
    m_edits->setModified(modified);
}

void FormEditCodeListMappingGroups::markModified()
{
    m_edits->markModified();
}

bool FormEditCodeListMappingGroups::isModified() const
{
    return m_edits->isModified();
}

bool FormEditCodeListMappingGroups::save()
{
    return m_edits->save();
}

// The write callback of m_edits, reached through save after the rights check; each false follows a
// message.
bool FormEditCodeListMappingGroups::writeGroup()
{
    const QString name = ui->edCodelistGrouName->text().trimmed();
    if (name.isEmpty()) {
        QMessageBox::critical(this, tr("Error"), tr("The group name must not be empty."));
        return false;
    }
    // The stored group is the base for the update, so what the page does not show, such as the
    // description, is kept.
    const QList<OV_CodeListMappingGroup> stored = G::instance()->select({m_groupId}, G::WhereById);
    if (stored.isEmpty()) {
        QMessageBox::critical(this, tr("error"), tr("The mapping group \"%1\" is no longer stored.").arg(name));
        return false;
    }
    OV_CodeListMappingGroup group = stored.first();
    group.setName(name);
    group.setGroupTypeId(ui->type_cb->currentData().toInt());
    QList<OV_CodeListMapping> mappings;
    // Rebuilds every mapping from its row. The key under IdRole is used again, so a mapping that
    // stays on the page keeps its key through the delete and insert.
    for (int row = 0; row < m_mappings.rowCount(); ++row) {
        const QStandardItem *list = m_mappings.item(row, 0);
        OV_CodeListMapping mapping;
        mapping.setKey(list->data(IdRole).toUuid());
        mapping.setGroupId(m_groupId);
        mapping.setCodeListId(list->data(ListRole).toUuid());
        mapping.setDataDef(m_mappings.item(row, 1)->text().trimmed());
        mapping.setFieldName(m_mappings.item(row, 2)->text().trimmed());
        mapping.setFreeContent(list->data(FreeContentRole).toBool());
        mapping.setShowRadioButtons(list->data(RadioRole).toBool());
        mappings.append(mapping);
    }

    if (!storeMappings(this, m_groupId, mappings, &group))
        return false;
    // Just the saved group's row is refreshed. This can run while the view is changing rows, and
    // loadGroups would reset the list under it.
    for (int row = 0; row < m_groups.rowCount(); ++row) {
        if (m_groups.rows.at(row).groupId() == m_groupId) {
            const PendingEdits::Quiet quiet(*m_edits);
            m_groups.updateRow(row, group);
        }
    }
    return true;
}

// Serves two callers: writeGroup passes the group to update along with its mappings, while the
// mappings page passes none and the group record stays as it is. False comes after a message shown
// over owner.
bool FormEditCodeListMappingGroups::storeMappings(QWidget *owner, const QUuid &groupId,
                                                  const QList<OV_CodeListMapping> &mappings,
                                                  const OV_CodeListMappingGroup *group)
{
    // The group and its mappings as shown, or nothing.
    Orvelo_DB_Connection &connection = group ? G::instance()->connection() : M::instance()->connection();
    const QString error = OV_TransactionScope::run(connection, [&]() -> OV_Result<> {
        if (group && !G::instance()->update(QList<OV_CodeListMappingGroup> {*group}))
            return OV_TableFailure(*G::instance());
        return replaceMappings(groupId, mappings);
    }).errorMessage();
    if (!error.isEmpty()) {
        QMessageBox::critical(owner, tr("error"), tr("can not save codelist mapping, error : %1").arg(error));
        return false;
    }
    // Follows the transaction, so the manager reads what is stored now.
    OV_ClassSystemManager::instance()->reloadCodeListMappings();
    return true;
}

// Deletes all mappings of the group and inserts the given ones, so removed rows need no search:
// with A, B and C stored and B and D given, three go and two come in. It needs the caller's
// transaction, as a failed insert would otherwise leave the group without mappings.
OV_Result<> FormEditCodeListMappingGroups::replaceMappings(const QUuid &groupId,
                                                           const QList<OV_CodeListMapping> &mappings)
{
    OV_CodeListMapping byGroup;
    byGroup.setGroupId(groupId);
    if (!M::instance()->deleteRecords(byGroup, M::WhereByGroup))
        return OV_TableFailure(*M::instance());
    // An empty list is a success after the delete; insert is not called.
    return OV_TableResult(mappings.isEmpty() || M::instance()->insert(mappings), *M::instance());
}

// Gives the name as in the group list, not the text being edited; empty when no group is shown.
QString FormEditCodeListMappingGroups::currentGroupName() const
{
    for (const OV_CodeListMappingGroup &group : m_groups.rows) {
        if (!m_groupId.isNull() && group.groupId() == m_groupId)
            return group.name();
    }
    return QString();
}

// Drops the page's edits by showing the current row again: name and type come from the loaded
// list, the mappings from the database. Without a current row nothing happens.
void FormEditCodeListMappingGroups::reloadGroup()
{
    const QModelIndex current = ui->tvMappingGroups->currentIndex();
    if (current.isValid())
        showGroupRow(current);
}

void FormEditCodeListMappingGroups::on_btEditMappings_clicked()
{
    if (m_groupId.isNull()) {
        QMessageBox::critical(this, tr("Edit group"), tr("Please select a group to edit."));
        return;
    }
    // The mappings page works on stored mappings, and the group is reloaded when that page is
    // left, so edits still unsaved here would be lost.
    if (save())
        Q_EMIT editCodeListMappingGroup(m_groupId);
}

void FormEditCodeListMappingGroups::on_btSaveGroup_clicked()
{
    save();
}

void FormEditCodeListMappingGroups::on_btAddGroup_clicked()
{
    // loadGroups below discards edits, so a failed save stops here.
    if (!save())
        return;
    AddGroupDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QUuid id = dialog.group().groupId();
    // The dialog has stored the group already; the list is read again so that showGroup can find
    // its row.
    loadGroups();
    showGroup(id);
}

void FormEditCodeListMappingGroups::on_pbDeleteGroup_clicked()
{
    const QModelIndex current = ui->tvMappingGroups->currentIndex();
    if (!current.isValid())
        return;
    const OV_CodeListMappingGroup shown = m_groups.rows.value(current.row());
    const QUuid id = shown.groupId();
    if (QMessageBox::question(this, deleteTitle,
                              tr("Do you really want to delete the selected mapping group \"%1\"?").arg(shown.name()),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // This write does not go through m_edits, so it asks for the right itself.
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return;
    const QString error = OV_TransactionScope::run(G::instance()->connection(), [&]() -> OV_Result<> {
        OV_CodeListMapping byGroup;
        byGroup.setGroupId(id);
        OV_CodeListMappingGroup group;
        group.setGroupId(id);
        // The mappings go first, then the group they belong to; a failure in either step is
        // returned as the error and the page stays as it is.
        if (!M::instance()->deleteRecords(byGroup, M::WhereByGroup))
            return OV_TableFailure(*M::instance());
        if (!G::instance()->deleteRecords(group, G::WhereById))
            return OV_TableFailure(*G::instance());
        return {};
    }).errorMessage();
    if (!error.isEmpty()) {
        QMessageBox::critical(this, deleteTitle, tr("The mapping group could not be deleted: %1").arg(error));
        return;
    }
    // The deleted group's edits have nowhere to go, and with a null id loadGroups does not try to
    // show it again.
    setModified(false);
    m_groupId = QUuid();
    loadGroups();
    OV_ClassSystemManager::instance()->reloadCodeListMappings();
}

// Adds a row to the page alone; the database follows with the next Save.
void FormEditCodeListMappingGroups::on_btAddMapping_clicked()
{
    if (m_groupId.isNull()) {
        QMessageBox::critical(this, tr("Edit group"), tr("Please select a group to edit."));
        return;
    }
    const QString dataDef = ui->edDataDef->text().trimmed();
    const QString field = ui->edFieldName->text().trimmed();
    const QUuid listId = ui->cbCodeList->currentData().toUuid();
    // An empty box gives a null list id, so having no code list to choose is refused here too.
    if (dataDef.isEmpty() || field.isEmpty() || listId.isNull()) {
        QMessageBox::critical(this, tr("Edit group"),
                              tr("Choose a code list and enter the data definition and the field to map."));
        return;
    }
    auto *list = new QStandardItem(ui->cbCodeList->currentText());
    list->setEditable(false);
    // The new mapping needs its key now, as writeGroup takes it from this role.
    list->setData(QUuid::createUuid(), IdRole);
    list->setData(listId, ListRole);
    list->setData(false, FreeContentRole);
    list->setData(false, RadioRole);
    m_mappings.appendRow({list, new QStandardItem(dataDef), new QStandardItem(field)});
    // appendRow does not emit itemChanged, so the edit is reported by hand.
    markModified();
}

void FormEditCodeListMappingGroups::on_btDeleteMapping_clicked()
{
    const QModelIndex current = ui->tvCodeListMappingEntries->currentIndex();
    if (!current.isValid())
        return;
    // Gone from the database with the next Save.
    m_mappings.removeRow(current.row());
    // Removing a row does not emit itemChanged either.
    markModified();
}

void FormEditCodeListMappingGroups::on_export_btn_clicked()
{
    if (m_groupId.isNull()) {
        QMessageBox::critical(this, tr("Error"), tr("Please select a group before exporting codelists."));
        return;
    }
    // The export is given a group id and no page contents, so edits must be stored before it.
    if (!save())
        return;
    const QStringList files = chooseCodeListFiles(this, tr("Export Codelist"), QString(), false, true);
    if (!files.isEmpty() && !files.first().isEmpty())
        exportGroup(files.first());
}

void FormEditCodeListMappingGroups::exportGroup(const QString &chosen)
{
    // Repeats the checks of the button's slot for callers that bring their own path. Right after a
    // successful save this one has nothing to write and returns true.
    if (m_groupId.isNull() || chosen.isEmpty() || !save())
        return;
    QString path = chosen;
    // "groups" becomes "groups.json"; a name that already has the ending is kept.
    if (!path.endsWith(QLatin1String(".json")))
        path += QStringLiteral(".json");
    const OV_Result<> result = OV_ClassSystemManager::instance()->exportCodeListMappings(m_groupId, path);
    if (!result)
        QMessageBox::critical(this, exportTitle,
                              tr("Error while exporting Codelist Mappings for the current group : %1")
                                  .arg(result.error().message()));
    else
        QMessageBox::information(this, exportTitle, tr("Codelist mappings exported successfully"));
}

void FormEditCodeListMappingGroups::on_import_btn_clicked()
{
    // Importing ends in loadGroups, which would overwrite unsaved edits.
    if (!save())
        return;
    importFiles(chooseCodeListFiles(this, tr("Import Codelist"), tr("JSON file (*.json)"), true, false));
}

void FormEditCodeListMappingGroups::importFiles(const QStringList &files)
{
    // The right is checked once for all files; an empty list, as from a cancelled dialog, does
    // nothing.
    if (!files.isEmpty() && !OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return;
    for (const QString &path : files) {
        if (path.isEmpty())
            continue;
        // Each file stands alone: if the second of three fails, its message appears and the third
        // is still tried.
        const OV_Result<> result = OV_ClassSystemManager::instance()->importCodeListFile(path);
        if (!result)
            QMessageBox::critical(this, tr("Error"),
                                  tr("Error while importing codelists: %1").arg(result.error().message()));
    }
    if (!files.isEmpty()) {
        // One refresh after the last file, also after failures, since the other files may have
        // brought in new groups.
        loadGroups();
        OV_ClassSystemManager::instance()->reloadCodeListMappings();
    }
}

void FormEditCodeListMappingGroups::on_btClose_clicked()
{
    // The owner asks what becomes of unsaved changes.
    Q_EMIT requestClose();
}
