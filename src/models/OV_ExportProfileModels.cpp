/*
 * Sets up the columns and headers of two table models and stores single entries. saveEntry writes
 * to the table first, if one is set, and touches the rows only after that succeeded, so a failed
 * write leaves the view as it was.
 */
#include "models/OV_ExportProfileModels.h"

#include "core/QtCompat.h"
#include "db/tables/OV_ExportProfileEntries_DB_Object.h"

#include <QSqlQuery>

OV_ExportProfileModel::OV_ExportProfileModel()
{
    columns = {FieldName, FieldId, FieldClientId};
    headerTexts = {{FieldName, OV_ItemModelBase::tr("Profile name")},
                   {FieldId, OV_ItemModelBase::tr("Id")},
                   {FieldClientId, OV_ItemModelBase::tr("Client Id")}};
}

OV_ExportProfileEntryModel::OV_ExportProfileEntryModel()
{
    columns = {FieldName, FieldId, FieldExportState, FieldLastExport, FieldLastMediaExport};
    headerTexts = {{FieldName, OV_ItemModelBase::tr("Entry name")},
                   {FieldId, OV_ItemModelBase::tr("Id")},
                   {FieldExportState, OV_ItemModelBase::tr("Export state")},
                   {FieldLastExport, OV_ItemModelBase::tr("Last Exportdate")},
                   {FieldLastMediaExport, OV_ItemModelBase::tr("Last Mediaexportdate")}};
}

bool OV_ExportProfileEntryModel::saveEntry(const OrveloItem &entry)
{
    if (m_entryTable) {
        QSqlQuery query(m_entryTable->connection().database());
        const bool written = m_entryTable->insertOrUpdate(query, {entry}, -1, {});
        // A false result or a non-empty error text counts as failure; either one ends the call
        // before a row changes.
        if (!written || !m_entryTable->lastError().isEmpty()) {
            Q_EMIT error(m_entryTable->lastError(), m_entryTable->lastErrorDetail(), -1);
            return false;
        }
    }
    const QVariant id = entry.value(FieldId);
    // The loop does not stop at the first hit, as several rows may carry the id. With no hit
    // nothing is added, and the call still returns true.
    for (int row = 0; row < rows.size(); ++row) {
        if (Qt5Compat::equals(rows.at(row).value(FieldId), id))
            updateRow(row, entry);
    }
    return true;
}
