/*
 * Switches a stacked widget between the profiles page and one mapping editor that is reused for
 * each mapping. Create, edit and duplicate requests load a definition into the editor and show it;
 * its editingFinished signal leads back here, where the result is stored and the profiles page
 * returns. Two members carry the state in between: a valid m_editedIndex means an existing row is
 * updated, an invalid one that a mapping is inserted, and m_currentEntryId names the profile entry
 * that receives an inserted mapping. Both must be right before the editor is shown, as the finish
 * handler decides by them.
 */
#include "gui/profileeditors/ImportProfileDialog.h"

#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "gui/profileeditors/EditNameDescDialog.h"
#include "gui/profileeditors/FormMappingProfiles.h"
#include "gui/profileeditors/FormEditImportMapping.h"
#include "gui/users/OV_RightsGuard.h"
#include "models/OV_MappingController.h"

#include "ui_ImportProfileDialog.h"

#include <QMessageBox>
#include <QPushButton>

ImportProfileDialog::ImportProfileDialog(const ProfileEditorContext &context, QWidget *parent)
    : QDialog(parent), ui(new Ui::ImportProfileDialog), m_context(context)
{
    ui->setupUi(this);
    m_profiles = new FormMappingProfiles(m_context, this);
    m_profiles->setObjectName(QStringLiteral("mappingProfiles"));
    m_editor = new FormEditImportMapping(this);
    ui->stackedWidget->addWidget(m_profiles);
    ui->stackedWidget->addWidget(m_editor);
    ui->stackedWidget->setCurrentWidget(m_profiles);
    OV_DataDefinitionRegistry::setShowInternalFields(false);
    connect(m_profiles, &FormMappingProfiles::createMapping, this, &ImportProfileDialog::createMapping);
    connect(m_profiles, &FormMappingProfiles::editMapping, this, &ImportProfileDialog::editMapping);
    connect(m_profiles, &FormMappingProfiles::duplicateMapping, this, &ImportProfileDialog::duplicateMapping);
    connect(m_editor, &FormEditImportMapping::editingFinished, this, &ImportProfileDialog::editingFinished);
    // The profiles page's "Close" closes the whole window.
    if (auto *close = m_profiles->findChild<QPushButton *>(QStringLiteral("pushButton")))
        connect(close, &QPushButton::clicked, this, &ImportProfileDialog::on_pushButton_clicked);
}

ImportProfileDialog::~ImportProfileDialog()
{
    delete ui;
}

// Looks in the database table, not in the list model, and compares case sensitively: "Prices" and
// "prices" are two names. When the select returns no rows, the name counts as free.
bool ImportProfileDialog::mappingNameExists(const QString &name)
{
    OV_Mapping_Db_Object table;
    table.setConnection(m_context.connection);
    const QList<OrveloItem> rows = table.select(QVariantList());
    for (const OrveloItem &row : rows) {
        if (row.value(OV_Mapping_Db_Object::FieldName).toString() == name)
            return true;
    }
    return false;
}

// Proposes the entry's wildcard as the name: an entry with "prices*.csv" gives that text, or an
// empty name if a mapping is already called exactly that. An entry outside the current profile
// also gives an empty name.
QString ImportProfileDialog::proposedMappingName(const QUuid &profileEntryId)
{
    OV_ImportProfileEntry_DB_Object table;
    table.setConnection(m_context.connection);
    // The entries of the current profile hold the one asked for.
    const QList<OV_ImportProfileEntry> entries = table.select({QVariant(m_profiles->currentProfileId())});
    for (const OV_ImportProfileEntry &entry : entries) {
        if (entry.id() == profileEntryId)
            return mappingNameExists(entry.wildcard()) ? QString() : entry.wildcard();
    }
    return QString();
}

void ImportProfileDialog::createMapping(QUuid profileEntryId, QString filePath)
{
    EditNameDescDialog names(this);
    names.setWindowFlags(Qt::Window);
    names.setMode(EditNameDescDialog::Create);
    names.setName(proposedMappingName(profileEntryId));
    // Cleared so that finishing the editor inserts a mapping instead of updating the row edited
    // last.
    m_editedIndex = QPersistentModelIndex();
    if (names.exec() != QDialog::Accepted)
        return;
    m_currentEntryId = profileEntryId;
    OV_MappingDefinition mapping;
    // The id is fixed before anything is stored, because editingFinished finds out by this id
    // whether the insert worked and links the entry to it.
    mapping.setId(QUuid::createUuid());
    mapping.setMappingType(OV_MappingDefinition::ImportMapping);
    mapping.setName(names.name());
    mapping.setDescription(names.description());
    mapping.setStartRow(names.startRow());
    // A fixed length mapping gets no separator, and the file is not loaded into the editor for it.
    if (names.isFixedLength()) {
        mapping.setQuoted(false);
        mapping.setFixLengthFile(true);
        m_editor->setMapping(mapping);
    } else {
        mapping.setQuoted(names.isQuoted());
        mapping.setCsvSeparator(names.separator());
        mapping.setFixLengthFile(false);
        m_editor->setMapping(mapping);
        m_editor->loadCsvFile(filePath);
    }
    ui->stackedWidget->setCurrentWidget(m_editor);
}

// The id is that of a mapping, not of a profile entry: it is looked up in the import mapping list.
void ImportProfileDialog::editMapping(QUuid mappingId)
{
    m_currentEntryId = QUuid();
    if (!m_context.importMappings)
        return;
    m_editedIndex = QPersistentModelIndex(m_context.importMappings->indexOfMapping(mappingId));
    // A null id is refused even if the list has a row for it, so such a row cannot be opened for
    // editing.
    if (!m_editedIndex.isValid() || mappingId.isNull())
        return;
    m_editor->setMapping(m_context.importMappings->rows.at(m_editedIndex.row()));
    ui->stackedWidget->setCurrentWidget(m_editor);
}

void ImportProfileDialog::duplicateMapping(QUuid mappingId)
{
    EditNameDescDialog names(this);
    names.setWindowFlags(Qt::Window);
    names.setMode(EditNameDescDialog::Duplicate);
    m_editedIndex = QPersistentModelIndex();
    if (names.exec() != QDialog::Accepted)
        return;
    // With no entry remembered, the stored copy is not assigned to a profile entry; the original
    // stays in use there.
    m_currentEntryId = QUuid();
    const QModelIndex found =
        m_context.importMappings ? m_context.importMappings->indexOfMapping(mappingId) : QModelIndex();
    if (!found.isValid() || mappingId.isNull())
        return;
    OV_MappingDefinition copy = m_context.importMappings->rows.at(found.row());
    copy.detach();
    // The new id makes the copy a mapping of its own; otherwise it would be inserted under the id
    // of the original.
    copy.setId(QUuid::createUuid());
    copy.setMappingType(OV_MappingDefinition::ImportMapping);
    copy.setName(names.name());
    copy.setDescription(names.description());
    m_editor->setMapping(copy);
    ui->stackedWidget->setCurrentWidget(m_editor);
}

// Cancel, a missing list or refused rights skip the storing, and the edited definition is not
// taken over; each way ends on the profiles page.
void ImportProfileDialog::editingFinished(bool canceled)
{
    OV_MappingDefinitionModel *model = m_context.importMappings;
    if (!canceled && model && OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ImportSetup)) {
        const OV_MappingDefinition edited = m_editor->editedMapping();
        bool saved = false;
        if (m_editedIndex.isValid()) {
            const int row = m_editedIndex.row();
            // The list row is changed first and submitted second, so the old definition is kept to
            // put back when the submit fails. Otherwise the list would show values that were not
            // stored.
            const OV_MappingDefinition before = model->rows.at(row);
            model->updateRow(row, edited);
            saved = model->submitRow(row);
            if (!saved)
                model->updateRow(row, before);
        } else if (m_context.mappingController) {
            m_context.mappingController->insertImportMapping(edited);
            // The insert's success is read from the list: it counts as saved only if the new id
            // can be found there.
            saved = model->indexOfMapping(edited.id()).isValid();
            if (saved && !m_currentEntryId.isNull())
                m_profiles->setEntryMapping(m_currentEntryId, edited.id());
        }
        // Without a mapping controller a new mapping was never inserted, so saved is still false
        // and the error is shown.
        if (saved)
            QMessageBox::information(this, tr("Mapping saved"), tr("Successfully saved mapping!"));
        else
            QMessageBox::critical(this, tr("Mapping not saved"), tr("The mapping was not saved."));
    }
    m_currentEntryId = QUuid();
    ui->stackedWidget->setCurrentWidget(m_profiles);
}

// Declared outside the slots sections, so Qt's connection by name does not pick it up; the connect
// in the constructor is what calls it.
void ImportProfileDialog::on_pushButton_clicked()
{
    close();
}
