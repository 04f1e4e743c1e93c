/*
 * Shows the checks of one group as table rows and passes loading, saving and deleting on to the
 * store, reporting its errors through reportFailure(). Without a store, loading gives an empty
 * table, and saving and deleting succeed without doing anything.
 */
#include "validation/OV_ValidationDefEntryModel.h"

#include "validation/OV_ValidationStore.h"

OV_ValidationDefEntryModel::OV_ValidationDefEntryModel(QObject *parent)
    : OV_ItemModel<OV_ValidationDefEntry>(parent)
{
    using D = OV_ValidationDefEntry;
    columns = {D::FieldName, D::FieldDescription};
    headerTexts = {
        {D::FieldId, tr("Profile ID")},   {D::FieldGroupId, tr("Group ID")},
        {D::FieldName, tr("Name")},       {D::FieldDescription, tr("Description")},
        {D::FieldExpression, tr("Expression")}, {D::FieldConfigData, tr("Config. Data")},
    };
    editable = true;
}

bool OV_ValidationDefEntryModel::loadGroup(const QUuid &groupId)
{
    if (groupId.isNull() || !m_store) {
        resetRows({});
        return true;
    }
    const OV_Result<QList<OV_ValidationDefEntry>> checks = m_store->checksOfGroups({groupId});
    // A failed query gives an empty list, so the rows of the previous group do not stay visible.
    resetRows(checks.value_or(QList<OV_ValidationDefEntry>()));
    if (!checks)
        return reportFailure(checks.errorMessage(), QString());
    return true;
}

bool OV_ValidationDefEntryModel::submitRow(int row)
{
    if (!m_store)
        return true;
    OV_ValidationDefEntry *target = item(row);
    const OV_Result<> saved = m_store->saveCheck(*target);
    if (!saved)
        return reportFailure(saved.errorMessage(), QString());
    // Reached only after a successful save; a failed one leaves the row's state and original
    // values as they were.
    target->setState(OrveloItem::StateUnchanged, false);
    target->clearOriginalValues();
    announceSaved(row);
    return true;
}

bool OV_ValidationDefEntryModel::deleteRow(int row)
{
    // A row still marked new has not been saved, so there is nothing to remove from the store.
    if (!m_store || rows.at(row).state() == OrveloItem::StateNew)
        return true;
    const OV_Result<> removed = m_store->removeCheck(rows.at(row).id());
    if (!removed)
        return reportFailure(removed.errorMessage(), QString());
    return true;
}
