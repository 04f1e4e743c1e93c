/*
 * Edits the values one attribute holds in one language. Without a value list the table shows the
 * stored values as free rows; with one it shows each allowed code, ticked where a value is stored.
 * All editing stays in the model, which sorts its changes into added, changed and deleted records.
 * OK writes these three sets in one transaction and closes the dialog only if that worked, so
 * leaving it any other way writes nothing.
 */
#include "gui/articletools/OV_MultivalentValuesDialog.h"

#include "articletools/OV_MultivalentModel.h"
#include "articletools/OV_MultivalentModel_Proxy.h"
#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/OV_ClassificationAttributeValueModel.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Object.h"
#include "gui/widgets/OV_NewEntryRow.h"

#include "ui_OV_MultivalentValuesDialog.h"

#include <QHeaderView>
#include <QHash>
#include <QMessageBox>
#include <QSet>

OV_MultivalentValuesDialog::OV_MultivalentValuesDialog(const OrveloItem &attribute, const QUuid &attributeId,
                                                       const QString &language, const QList<OrveloItem> &values,
                                                       QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::OV_MultivalentValuesDialog)
{
    m_model = new OV_MultivalentModel(this);
    m_proxy = new OV_MultivalentModel_Proxy(this);
    ui->setupUi(this);
    m_newRow = OV_NewEntryRow::attachWithButton(ui->tvMultivalentValues, ui->pbAdd, tr("+ New value"));

    const QString attributeCode = attribute.value(QStringLiteral("AttributeId")).toString();
    // Attribute and language are given to the model before any rows are loaded or added.
    m_model->setAttributeId(attributeId);
    m_model->setLanguage(language);
    ui->label_AttCode->setText(attributeCode + QStringLiteral(" - ")
                               + attribute.value(QStringLiteral("Description")).toString());
    ui->label_Language->setText(language);

    // Filled before the view is attached, so the column widths below are measured on the real
    // contents.
    loadValues(attribute, values);

    m_proxy->setSourceModel(m_model);
    ui->tvMultivalentValues->setModel(m_proxy);
    ui->tvMultivalentValues->resizeColumnsToContents();
    ui->tvMultivalentValues->horizontalHeader()->setStretchLastSection(true);
    ui->tvMultivalentValues->setSortingEnabled(true);
}

OV_MultivalentValuesDialog::~OV_MultivalentValuesDialog()
{
    // The form is a plain pointer and has to be deleted here; model and proxy are children of the
    // dialog and go with it.
    delete ui;
}

void OV_MultivalentValuesDialog::loadValues(const OrveloItem &attribute, const QList<OrveloItem> &values)
{
    // A null result means the attribute has no value list, and the stored values are then edited
    // freely.
    const OV_ClassificationAttributeValueModel *allowed = OV_ClassSystemManager::instance()->valueModelForAttribute(
        attribute.value(QStringLiteral("AttributeId")).toString());
    const int valueField = m_model->valueFieldId("Value");
    const int sequenceField = m_model->valueFieldId("Sequence");
    const int idField = m_model->valueFieldId("Id");
    QList<OV_MultivalentEntry> entries;
    QHash<QString, OV_MultivalentEntry> byValue;
    for (const OrveloItem &value : values) {
        OV_MultivalentEntry entry;
        entry.setRecord(value);
        entry.setTicked(true);
        // Keyed by the value text for the lookup by code below. If two stored records have the
        // same text, the later one replaces the earlier one here.
        byValue.insert(value.value(valueField).toString(), entry);
        entries.append(entry);
    }
    if (allowed) {
        m_model->setValueListMode(true);
        // The free rows are dropped and rebuilt in the order of the value list; stored records
        // come back through byValue.
        entries.clear();
        // The value list holds a row per translation: each code is listed once.
        QSet<QString> listed;
        for (const OV_ClassificationAttributeValue &value : allowed->rows) {
            const QString code = value.value(OV_ClassificationAttributeValue::FieldCode).toString();
            if (listed.contains(code))
                continue;
            listed.insert(code);
            // A code without a stored record gets a default entry, so it is listed too; a stored
            // one brings its record and its tick along.
            OV_MultivalentEntry entry = byValue.value(code);
            entry.setCode(code);
            entry.setText(allowed->valueText(code));
            entries.append(entry);
        }
    }
    // Stored values no row shows keep their numbers.
    QSet<QUuid> shown;
    for (const OV_MultivalentEntry &entry : std::as_const(entries))
        if (entry.ticked())
            shown.insert(entry.record().value(idField).toUuid());
    // Finds the highest sequence number among stored values that have no row. With codes A and B
    // allowed and A (1), B (2) and X (7) stored, X is not shown and the result is 7. In free mode
    // every stored value has a row, and it stays 0.
    int hiddenSequence = 0;
    for (const OrveloItem &value : values)
        if (!shown.contains(value.value(idField).toUuid()))
            hiddenSequence = qMax(hiddenSequence, value.value(sequenceField).toInt());
    m_model->setupColumns();
    m_model->setEntries(entries, hiddenSequence);
    if (allowed) {
        // The allowed values are all listed: rows are neither added nor removed.
        ui->pbAdd->hide();
        ui->pbDelete->hide();
        if (m_newRow)
            m_newRow->hide();
    }
}

void OV_MultivalentValuesDialog::on_pbAdd_clicked()
{
    // Adds the row to the model only; the database is not touched before OK.
    m_model->appendEmptyEntry();
}

void OV_MultivalentValuesDialog::on_pbDelete_clicked()
{
    const QModelIndex current = ui->tvMultivalentValues->currentIndex();
    if (!current.isValid())
        return;
    // The view is sorted through the proxy, so its row number has to be mapped to the model's
    // before removing.
    m_model->removeEntry(m_proxy->mapToSource(current).row());
}

namespace {

// The inserts, updates and deletes in this order; the first failure stops.
OV_Result<> writeRecords(Orvelo_DB_Object<OrveloItem> &table, const QList<OrveloItem> &added,
                         const QList<OrveloItem> &changed, const QList<OrveloItem> &deleted)
{
    // Empty sets are skipped, so the table is called only when there is something to write.
    // Inserts and updates go as whole lists, deletes one record at a time.
    if (!added.isEmpty() && !table.insert(added, -1))
        return OV_ResultError(OV_MultivalentValuesDialog::tr("Error while insert into db:\n%1").arg(table.lastError()));
    if (!changed.isEmpty() && !table.update(changed, -1))
        return OV_ResultError(OV_MultivalentValuesDialog::tr("Error while insert into db:\n%1").arg(table.lastError()));
    for (const OrveloItem &record : deleted) {
        if (!table.deleteRecords(record, -1))
            return OV_ResultError(OV_MultivalentValuesDialog::tr("Error while delete from db:\n%1").arg(table.lastError()));
    }
    return {};
}

} // namespace

OV_Result<> OV_MultivalentValuesDialog::writeChanges()
{
    const QList<OrveloItem> added = m_model->addedRecords();
    const QList<OrveloItem> changed = m_model->changedRecords();
    const QList<OrveloItem> deleted = m_model->deletedRecords();
    // Nothing changed counts as success: OK closes the dialog without looking up the table or
    // opening a transaction.
    if (added.isEmpty() && changed.isEmpty() && deleted.isEmpty())
        return {};
    auto *table = dynamic_cast<Orvelo_DB_Object<OrveloItem> *>(
        OV_DataObjectManager::instance()->getDbObject(QStringLiteral("AttributesValues")));
    // The cast gives null both when there is no such table object and when it is of another type;
    // either way this ends before a transaction is opened.
    if (!table)
        return OV_ResultError(tr("Error while insert into db:\n%1").arg(QStringLiteral("AttributesValues")));
    // Inserted first, deleted last: a value added and removed again before
    // OK ends up absent. One failure keeps every row as it was.
    OV_TransactionScope scope(table->connection());
    const OV_Result<> written = writeRecords(*table, added, changed, deleted);
    if (!written) {
        // Marked as failed before it is ended, so that ending the scope does not commit the
        // records written before the error.
        scope.fail();
        scope.end();
        return written;
    }
    // The commit itself can fail after every write went well, and that has to reach the user as an
    // error too.
    if (!scope.end())
        return OV_ResultError(tr("Error while insert into db:\n%1").arg(scope.lastError()));
    return {};
}

void OV_MultivalentValuesDialog::on_pbOk_clicked()
{
    // A failed write keeps the dialog and its edits, so OK can be pressed again.
    const OV_Result<> written = writeChanges();
    // The model still holds its added, changed and deleted records at this point, so the next OK
    // collects the same sets again.
    if (!written) {
        QMessageBox::critical(this, tr("Error"), written.errorMessage());
        return;
    }
    accept();
}
