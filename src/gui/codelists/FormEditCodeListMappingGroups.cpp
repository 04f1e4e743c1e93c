#include "gui/codelists/FormEditCodeListMappingGroups.h"
#include "ui_FormEditCodeListMappingGroups.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_CodeListMappingGroup_Db_Object.h"
#include "db/tables/OV_CodeListMapping_Db_Object.h"
#include "db/tables/OV_CodeList_Db_Object.h"
#include "gui/codelists/AddGroupDialog.h"
#include "gui/widgets/OV_NewEntryRow.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

namespace {
namespace formeditmappinggroups {

using L = OV_CodeList_Db_Object;
using M = OV_CodeListMapping_Db_Object;
using G = OV_CodeListMappingGroup_Db_Object;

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
    const QIcon plus(QStringLiteral(":/images/Icons/other/plus_1.png"));
    if (!plus.isNull()) {
        ui->btAddGroup->setIcon(plus);
        ui->btAddGroup->setText(QString());
    }
    for (const auto &[id, name] : AddGroupDialog::groupTypes())
        ui->type_cb->addItem(name, id);
    ui->tvMappingGroups->setModel(&m_groups);
    m_mappings.setHorizontalHeaderLabels({tr("Code List"), tr("Data Item"), tr("Field")});
    ui->tvCodeListMappingEntries->setModel(&m_mappings);
    ui->tvCodeListMappingEntries->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    OV_NewEntryRow::attachWithButton(ui->tvMappingGroups, ui->btAddGroup, tr("+ New group"));

    connect(ui->tvMappingGroups->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FormEditCodeListMappingGroups::currentGroupChanged);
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

void FormEditCodeListMappingGroups::loadGroups()
{
    const QUuid shown = m_groupId;
    m_showing = true;
    m_groups.clear();
    for (const OrveloItem &group : G::instance()->select({}, EveryGroupRow)) {
        auto *item = new QStandardItem(group.value(G::FieldName).toString());
        item->setEditable(false);
        item->setData(group.value(G::FieldId).toUuid(), IdRole);
        item->setData(group.value(G::FieldGroupTypeId).toInt(), TypeRole);
        m_groups.appendRow(item);
    }
    m_listNames.clear();
    ui->cbCodeList->clear();
    QList<OrveloItem> lists = L::instance()->select({}, -1);
    std::sort(lists.begin(), lists.end(), [](const OrveloItem &a, const OrveloItem &b) {
        return a.value(L::FieldName).toString().localeAwareCompare(b.value(L::FieldName).toString()) < 0;
    });
    for (const OrveloItem &list : std::as_const(lists)) {
        const QUuid id = list.value(L::FieldId).toUuid();
        m_listNames.insert(id, list.value(L::FieldName).toString());
        ui->cbCodeList->addItem(list.value(L::FieldName).toString(), id);
    }
    m_showing = false;
    clearGroup();
    if (!shown.isNull())
        showGroup(shown);
}

bool FormEditCodeListMappingGroups::showGroup(const QUuid &id)
{
    for (int row = 0; row < m_groups.rowCount(); ++row) {
        const QModelIndex index = m_groups.index(row, 0);
        if (index.data(IdRole).toUuid() == id) {
            ui->tvMappingGroups->setCurrentIndex(index);
            if (m_groupId != id)
                showGroupRow(index);
            return true;
        }
    }
    return false;
}

void FormEditCodeListMappingGroups::clearGroup()
{
    m_showing = true;
    m_groupId = QUuid();
    ui->edCodelistGrouName->clear();
    m_mappings.removeRows(0, m_mappings.rowCount());
    m_showing = false;
    setModified(false);
}

void FormEditCodeListMappingGroups::showGroupRow(const QModelIndex &index)
{
    m_showing = true;
    m_groupId = index.data(IdRole).toUuid();
    ui->edCodelistGrouName->setText(index.data(Qt::DisplayRole).toString());
    const int type = ui->type_cb->findData(index.data(TypeRole).toInt());
    if (type >= 0)
        ui->type_cb->setCurrentIndex(type);
    m_mappings.removeRows(0, m_mappings.rowCount());
    for (const OrveloItem &mapping : M::instance()->select({m_groupId}, M::WhereByGroup)) {
        const QUuid listId = mapping.value(M::FieldCodeListId).toUuid();
        auto *list = new QStandardItem(m_listNames.value(listId, listId.toString(QUuid::WithoutBraces)));
        list->setEditable(false);
        list->setData(mapping.value(M::FieldId).toUuid(), IdRole);
        list->setData(listId, ListRole);
        list->setData(mapping.value(M::FieldFreeContent).toBool(), FreeContentRole);
        list->setData(mapping.value(M::FieldShowRadioButtons).toBool(), RadioRole);
        m_mappings.appendRow({list, new QStandardItem(mapping.value(M::FieldDataDefId).toString()),
                              new QStandardItem(mapping.value(M::FieldFieldName).toString())});
    }
    m_showing = false;
    setModified(false);
}

void FormEditCodeListMappingGroups::currentGroupChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_showing || m_reverting)
        return;
    if (m_modified && previous.isValid() && !save()) {
        // The changes stay on screen with the group they belong to.
        const QPersistentModelIndex back(previous);
        QTimer::singleShot(0, this, [this, back] {
            m_reverting = true;
            if (back.isValid())
                ui->tvMappingGroups->setCurrentIndex(back);
            m_reverting = false;
        });
        return;
    }
    if (current.isValid())
        showGroupRow(current);
    else
        clearGroup();
}

void FormEditCodeListMappingGroups::setModified(bool modified)
{
    m_modified = modified;
    ui->btSaveGroup->setEnabled(modified);
    ui->lbState->setText(modified ? tr("Changed, not saved") : QString());
}

void FormEditCodeListMappingGroups::markModified()
{
    if (m_showing || m_groupId.isNull())
        return;
    setModified(true);
}

bool FormEditCodeListMappingGroups::save()
{
    if (!m_modified || m_groupId.isNull())
        return true;
    const QString name = ui->edCodelistGrouName->text().trimmed();
    if (name.isEmpty()) {
        QMessageBox::critical(this, tr("Error"), tr("The group name must not be empty."));
        return false;
    }
    const QList<OrveloItem> stored = G::instance()->select({m_groupId}, G::WhereById);
    if (stored.isEmpty()) {
        QMessageBox::critical(this, tr("error"), tr("The mapping group \"%1\" is no longer stored.").arg(name));
        return false;
    }
    OrveloItem group = stored.first();
    group.setValue(G::FieldName, name);
    group.setValue(G::FieldGroupTypeId, ui->type_cb->currentData().toInt());
    QList<OrveloItem> mappings;
    for (int row = 0; row < m_mappings.rowCount(); ++row) {
        const QStandardItem *list = m_mappings.item(row, 0);
        OrveloItem mapping;
        mapping.setValue(M::FieldId, list->data(IdRole).toUuid());
        mapping.setValue(M::FieldGroupId, m_groupId);
        mapping.setValue(M::FieldCodeListId, list->data(ListRole).toUuid());
        mapping.setValue(M::FieldDataDefId, m_mappings.item(row, 1)->text().trimmed());
        mapping.setValue(M::FieldFieldName, m_mappings.item(row, 2)->text().trimmed());
        mapping.setValue(M::FieldFreeContent, list->data(FreeContentRole).toBool());
        mapping.setValue(M::FieldShowRadioButtons, list->data(RadioRole).toBool());
        mappings.append(mapping);
    }

    // The group and its mappings as shown, or nothing.
    const QString error = OV_TransactionScope::run(G::instance()->connection(), [&]() {
        if (!G::instance()->update(QList<OrveloItem> {group}))
            return G::instance()->lastError();
        return replaceMappings(m_groupId, mappings);
    });
    if (!error.isEmpty()) {
        QMessageBox::critical(this, tr("error"), tr("can not save codelist mapping, error : %1").arg(error));
        return false;
    }
    for (int row = 0; row < m_groups.rowCount(); ++row) {
        QStandardItem *item = m_groups.item(row);
        if (item->data(IdRole).toUuid() == m_groupId) {
            m_showing = true;
            item->setText(name);
            item->setData(group.value(G::FieldGroupTypeId).toInt(), TypeRole);
            m_showing = false;
        }
    }
    setModified(false);
    OV_ClassSystemManager::instance()->reloadCodeListMappings();
    return true;
}

QString FormEditCodeListMappingGroups::replaceMappings(const QUuid &groupId, const QList<OrveloItem> &mappings)
{
    OrveloItem byGroup;
    byGroup.setValue(M::FieldGroupId, groupId);
    if (!M::instance()->deleteRecords(byGroup, M::WhereByGroup))
        return M::instance()->lastError();
    if (!mappings.isEmpty() && !M::instance()->insert(mappings))
        return M::instance()->lastError();
    return QString();
}

QString FormEditCodeListMappingGroups::currentGroupName() const
{
    for (int row = 0; row < m_groups.rowCount(); ++row) {
        const QStandardItem *item = m_groups.item(row);
        if (!m_groupId.isNull() && item->data(IdRole).toUuid() == m_groupId)
            return item->text();
    }
    return QString();
}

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
    if (save())
        Q_EMIT editCodeListMappingGroup(m_groupId);
}

void FormEditCodeListMappingGroups::on_btSaveGroup_clicked()
{
    save();
}

void FormEditCodeListMappingGroups::on_btAddGroup_clicked()
{
    if (!save())
        return;
    AddGroupDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QUuid id = dialog.group().value(G::FieldId).toUuid();
    loadGroups();
    showGroup(id);
}

void FormEditCodeListMappingGroups::on_pbDeleteGroup_clicked()
{
    const QModelIndex current = ui->tvMappingGroups->currentIndex();
    if (!current.isValid())
        return;
    const QUuid id = current.data(IdRole).toUuid();
    if (QMessageBox::question(this, deleteTitle,
                              tr("Do you really want to delete the selected mapping group \"%1\"?")
                                  .arg(current.data(Qt::DisplayRole).toString()),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const QString error = OV_TransactionScope::run(G::instance()->connection(), [&]() {
        OrveloItem byGroup;
        byGroup.setValue(M::FieldGroupId, id);
        OrveloItem group;
        group.setValue(G::FieldId, id);
        if (!M::instance()->deleteRecords(byGroup, M::WhereByGroup))
            return M::instance()->lastError();
        if (!G::instance()->deleteRecords(group, G::WhereById))
            return G::instance()->lastError();
        return QString();
    });
    if (!error.isEmpty()) {
        QMessageBox::critical(this, deleteTitle, tr("The mapping group could not be deleted: %1").arg(error));
        return;
    }
    m_modified = false;
    m_groupId = QUuid();
    loadGroups();
    OV_ClassSystemManager::instance()->reloadCodeListMappings();
}

void FormEditCodeListMappingGroups::on_btAddMapping_clicked()
{
    if (m_groupId.isNull()) {
        QMessageBox::critical(this, tr("Edit group"), tr("Please select a group to edit."));
        return;
    }
    const QString dataDef = ui->edDataDef->text().trimmed();
    const QString field = ui->edFieldName->text().trimmed();
    const QUuid listId = ui->cbCodeList->currentData().toUuid();
    if (dataDef.isEmpty() || field.isEmpty() || listId.isNull()) {
        QMessageBox::critical(this, tr("Edit group"),
                              tr("Choose a code list and enter the data definition and the field to map."));
        return;
    }
    auto *list = new QStandardItem(ui->cbCodeList->currentText());
    list->setEditable(false);
    list->setData(QUuid::createUuid(), IdRole);
    list->setData(listId, ListRole);
    list->setData(false, FreeContentRole);
    list->setData(false, RadioRole);
    m_mappings.appendRow({list, new QStandardItem(dataDef), new QStandardItem(field)});
    markModified();
}

void FormEditCodeListMappingGroups::on_btDeleteMapping_clicked()
{
    const QModelIndex current = ui->tvCodeListMappingEntries->currentIndex();
    if (!current.isValid())
        return;
    // Gone from the database with the next Save.
    m_mappings.removeRow(current.row());
    markModified();
}

QStringList FormEditCodeListMappingGroups::chooseFiles(const QString &caption, const QString &filter, bool many,
                                                       bool forSaving)
{
    QFileDialog dialog(this, caption, QString(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (forSaving) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

void FormEditCodeListMappingGroups::on_export_btn_clicked()
{
    if (m_groupId.isNull()) {
        QMessageBox::critical(this, tr("Error"), tr("Please select a group before exporting codelists."));
        return;
    }
    if (!save())
        return;
    const QStringList files = chooseFiles(tr("Export Codelist"), QString(), false, true);
    if (!files.isEmpty() && !files.first().isEmpty())
        exportGroup(files.first());
}

void FormEditCodeListMappingGroups::exportGroup(const QString &chosen)
{
    if (m_groupId.isNull() || chosen.isEmpty() || !save())
        return;
    QString path = chosen;
    if (!path.endsWith(QLatin1String(".json")))
        path += QStringLiteral(".json");
    const QString result = OV_ClassSystemManager::instance()->exportCodeListMappings(m_groupId, path);
    if (!result.isEmpty())
        QMessageBox::critical(this, exportTitle,
                              tr("Error while exporting Codelist Mappings for the current group : %1").arg(result));
    else
        QMessageBox::information(this, exportTitle, tr("Codelist mappings exported successfully"));
}

void FormEditCodeListMappingGroups::on_import_btn_clicked()
{
    if (!save())
        return;
    importFiles(chooseFiles(tr("Import Codelist"), tr("JSON file (*.json)"), true, false));
}

void FormEditCodeListMappingGroups::importFiles(const QStringList &files)
{
    for (const QString &path : files) {
        if (path.isEmpty())
            continue;
        const QString result = OV_ClassSystemManager::instance()->importCodeListFile(path);
        if (!result.isEmpty())
            QMessageBox::critical(this, tr("Error"), tr("Error while importing codelists: %1").arg(result));
    }
    if (!files.isEmpty()) {
        loadGroups();
        OV_ClassSystemManager::instance()->reloadCodeListMappings();
    }
}

void FormEditCodeListMappingGroups::on_btClose_clicked()
{
    // The owner asks what becomes of unsaved changes.
    Q_EMIT requestClose();
}
