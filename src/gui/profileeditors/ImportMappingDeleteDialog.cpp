/*
 * Reads everything in the constructor: the use counts per profile, the mapping itself and the
 * possible replacements, with each failed read adding a line to one list that helps decide whether
 * Delete is enabled. The combo box shows names, while m_replacementIds keeps their ids by combo
 * box index for the delete handler. That handler checks the rights, has OV_MappingUsage do the
 * database work and changes the shared mapping list only after it succeeded. On a failure the
 * dialog stays open with the error kept in m_outcome.
 */
#include "gui/profileeditors/ImportMappingDeleteDialog.h"

#include "gui/dialogs/OV_ReadFailureBox.h"
#include "gui/users/OV_RightsGuard.h"

#include "models/OV_MappingController.h"
#include "profiles/OV_MappingStore.h"
#include "profiles/OV_MappingUsage.h"

#include "ui_ImportMappingDeleteDialog.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>

ImportMappingDeleteDialog::ImportMappingDeleteDialog(const QUuid &mappingId, const Orvelo_DB_Connection &connection,
                                                     OV_MappingDefinitionModel *importMappings, QWidget *parent)
    : QDialog(parent), ui(new Ui::ImportMappingDeleteDialog), m_mappingId(mappingId), m_connection(connection),
      m_importMappings(importMappings)
{
    ui->setupUi(this);
    // What could not be read; any of it keeps Delete off, as the dialog
    // could not show what the delete changes.
    QStringList readFailures;
    OV_MappingUsage usage(m_connection);
    const OV_Result<QList<QPair<QString, int>>> uses = usage.usesPerProfile(mappingId);
    if (!uses) {
        qDebug().noquote() << "SQL Error:" << uses.errorMessage();
        readFailures << tr("The profiles that use the mapping could not be read: %1").arg(uses.errorMessage());
    }

    std::optional<OV_MappingDefinition> mapping;
    // A null id is not a read failure: nothing is loaded and no message is added, but the mapping
    // stays empty and so Delete stays off.
    if (!mappingId.isNull()) {
        const OV_Result<std::optional<OV_MappingDefinition>> loaded = OV_MappingStore(m_connection).load(mappingId);
        if (!loaded)
            readFailures << tr("The mapping could not be read: %1").arg(loaded.errorMessage());
        // A failed load ends as an empty optional, the same as a mapping that was not found; only
        // the failure has added a message.
        mapping = loaded.value_or(std::nullopt);
    }
    const bool stored = mapping.has_value();

    // This item gets no entry in m_replacementIds, so choosing it yields a null replacement id.
    ui->cbReplacementMapping->addItem(tr("XML-Import"));
    const OV_Result<QList<QPair<QString, QUuid>>> replacements = usage.replacements(mappingId);
    if (!replacements) {
        qDebug().noquote() << "SQL Error:" << replacements.errorMessage();
        readFailures << tr("The other import mappings could not be read: %1").arg(replacements.errorMessage());
    }
    for (const auto &[name, id] : replacements.value_or(QList<QPair<QString, QUuid>>())) {
        // The count before addItem is the index the new item will get: with only the fixed item
        // present it is 1, and the first replacement is stored under 1. Swapping the two lines
        // would shift each id by one.
        m_replacementIds.insert(ui->cbReplacementMapping->count(), id);
        ui->cbReplacementMapping->addItem(name);
    }

    ui->lbDeleteNote->setText(tr("You are about to delete the mapping \"%1\" from these profiles:")
                                 .arg(mapping.value_or(OV_MappingDefinition()).name()));
    // Only a stored mapping can be deleted (the built-in rows have no row).
    ui->pbDelete->setEnabled(stored && readFailures.isEmpty());
    if (!readFailures.isEmpty())
        showReadFailureLater(this, readFailures.join(QLatin1Char('\n')));

    QList<OV_StringPairEntry> rows;
    for (const auto &[profile, count] : uses.value_or(QList<QPair<QString, int>>())) {
        OV_StringPairEntry row;
        row.setString1(profile);
        row.setString2(QString::number(count));
        rows.append(row);
    }
    m_usage.resetRows(rows);
    m_usage.setModified(false);
    m_usage.editable = false;
    m_usage.headerTexts.insert(OV_StringPairEntry::FieldString1, tr("Profile Name"));
    m_usage.headerTexts.insert(OV_StringPairEntry::FieldString2, tr("Occurrences"));
    ui->tvDeleteMappings->setModel(&m_usage);
    ui->tvDeleteMappings->resizeColumnsToContents();
}

ImportMappingDeleteDialog::~ImportMappingDeleteDialog()
{
    delete ui;
}

void ImportMappingDeleteDialog::on_pbDelete_clicked()
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ImportSetup))
        return;
    // QHash::value gives a null QUuid for an index without an entry, which is how the first item
    // reaches repointAndDelete.
    const QUuid replacement = m_replacementIds.value(ui->cbReplacementMapping->currentIndex());
    OV_MappingUsage usage(m_connection);
    if (const OV_Result<> deleted = usage.repointAndDelete(m_mappingId, replacement); !deleted) {
        m_outcome = deleted;
        QMessageBox::critical(this, tr("Delete Import Mapping"),
                              tr("The mapping was not deleted, nothing was changed: %1").arg(deleted.errorMessage()));
        return;
    }
    m_outcome = {};
    if (m_importMappings) {
        QList<OV_MappingDefinition> kept;
        for (const OV_MappingDefinition &row : std::as_const(m_importMappings->rows)) {
            // Rows with a null id are kept whatever m_mappingId is; only the row of the deleted
            // mapping drops out.
            if (row.id() != m_mappingId || row.id().isNull())
                kept.append(row);
        }
        m_importMappings->resetRows(kept);
    }
    Q_EMIT result(Deleted);
    accept();
}

void ImportMappingDeleteDialog::on_pbCancel_clicked()
{
    Q_EMIT result(Canceled);
    reject();
}
