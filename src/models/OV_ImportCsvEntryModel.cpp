/*
 * Shows the progress of a CSV import, one row per entry. currentImportItemChanged selects the row,
 * and the setters that follow write to it through current and then emit dataChanged through
 * repaintCurrent. The selection must therefore come before the updates meant for that row. Only
 * setChangeLogPath names its row itself.
 */
#include "models/OV_ImportCsvEntryModel.h"

OV_ImportCsvEntryModel::OV_ImportCsvEntryModel(QObject *parent)
    : OV_ItemModel<OV_ImportCsvEntry>(parent)
{
    using E = OV_ImportCsvEntry;
    columns = {E::FieldAssortment,     E::FieldOperationName, E::FieldFileName, E::FieldMappingName,
               E::FieldSequence,       E::FieldFileSize,      E::FieldProgress, E::FieldDuration,
               E::FieldStatus,         E::FieldItemsProcessed, E::FieldNewItems, E::FieldChangedItems,
               E::FieldErrors};
    // Supplier id, code page and warnings have header texts although they are not among the shown
    // columns.
    headerTexts = {{E::FieldAssortment, tr("Assortment")},
                   {E::FieldOperationName, tr("Operation")},
                   {E::FieldFileName, tr("File name")},
                   {E::FieldMappingName, tr("Mapping name")},
                   {E::FieldSequence, tr("Sequence")},
                   {E::FieldFileSize, tr("File size")},
                   {E::FieldProgress, tr("Progress")},
                   {E::FieldDuration, tr("Duration")},
                   {E::FieldStatus, tr("Status")},
                   {E::FieldItemsProcessed, tr("Items processed")},
                   {E::FieldNewItems, tr("New Items")},
                   {E::FieldChangedItems, tr("Changed Items")},
                   {E::FieldErrors, tr("Errors")},
                   {E::FieldSupplierId, tr("Supplier Id")},
                   {E::FieldCodePage, tr("Code page")},
                   {E::FieldWarnings, tr("Warnings")}};
}

OV_ImportCsvEntry *OV_ImportCsvEntryModel::current()
{
    // The range is checked at each use, not when the row is selected, because the rows may change
    // in between; the initial -1 also ends here.
    if (m_currentRow < 0 || m_currentRow >= rows.size())
        return nullptr;
    // Points into the row list, so use it at once and do not keep it across a change of the list.
    return &rows[m_currentRow];
}

void OV_ImportCsvEntryModel::repaintCurrent()
{
    // Both corners are inclusive, hence the -1: thirteen columns give the range 0 to 12. Call it
    // only after current returned a row.
    Q_EMIT dataChanged(index(m_currentRow, 0), index(m_currentRow, int(columns.size()) - 1));
}

void OV_ImportCsvEntryModel::currentImportItemChanged(int index)
{
    // Accepts any index; one outside the rows, such as -1, makes later updates drop out.
    m_currentRow = index;
}

void OV_ImportCsvEntryModel::statusChanged(const QString &newStatus)
{
    if (OV_ImportCsvEntry *row = current()) {
        row->setStatus(newStatus);
        repaintCurrent();
    }
}

void OV_ImportCsvEntryModel::setProgress(int progress)
{
    if (OV_ImportCsvEntry *row = current()) {
        row->setProgress(progress);
        repaintCurrent();
    }
}

void OV_ImportCsvEntryModel::setMaxProgress(int maxprogress)
{
    if (OV_ImportCsvEntry *row = current()) {
        row->setMaxProgress(maxprogress);
        repaintCurrent();
    }
}

void OV_ImportCsvEntryModel::setImportInfo(int newItems, int changedItems, int errors, int warnings,
                                           int itemsProcessed)
{
    OV_ImportCsvEntry *row = current();
    if (!row)
        return;
    // -1 means the number is not known, and the count already in the row stays; 0 is a real value
    // and is written.
    if (itemsProcessed != -1)
        row->setItemsProcessed(itemsProcessed);
    row->setErrors(errors);
    row->setWarnings(warnings);
    row->setNewItems(newItems);
    row->setChangedItems(changedItems);
    repaintCurrent();
}

void OV_ImportCsvEntryModel::setImportInfo(int newItems, int changedItems, int errors, int warnings)
{
    // Passes -1, so a row showing 500 processed items keeps the 500 while the other four counts
    // are replaced.
    setImportInfo(newItems, changedItems, errors, warnings, -1);
}

void OV_ImportCsvEntryModel::setFileSize(qlonglong size)
{
    if (OV_ImportCsvEntry *row = current()) {
        row->setFileSize(size);
        repaintCurrent();
    }
}

void OV_ImportCsvEntryModel::setDuration(qlonglong duration)
{
    if (OV_ImportCsvEntry *row = current()) {
        row->setDuration(duration);
        repaintCurrent();
    }
}

void OV_ImportCsvEntryModel::setCodePage(const QString &codePage)
{
    if (OV_ImportCsvEntry *row = current()) {
        row->setCodePage(codePage);
        repaintCurrent();
    }
}

void OV_ImportCsvEntryModel::setImportErrors(const QList<OV_ImportError> &value)
{
    if (OV_ImportCsvEntry *row = current()) {
        row->setImportErrors(value);
        // The error count follows the list, so three errors show as 3, until a later setImportInfo
        // writes its own count.
        row->setErrors(int(value.size()));
        repaintCurrent();
    }
}

void OV_ImportCsvEntryModel::setChangeLogPath(int row, const QString &path)
{
    // Works on the given row, independent of the current one; an index outside the rows is
    // ignored.
    if (row >= 0 && row < rows.size())
        rows[row].setChangeLogPath(path);
}
