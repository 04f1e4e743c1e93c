#pragma once

#include "import/OV_ImportCsvEntry.h"
#include "models/OV_ItemModel.h"

#include <QList>

// The rows of a CSV import job as a read-only table: assortment, operation,
// file, mapping, sequence, size, progress, duration, status and the counts.
// Updates go to the current row; while that is outside the rows they are
// dropped. Each update repaints the whole row.
class OV_ImportCsvEntryModel : public OV_ItemModel<OV_ImportCsvEntry>
{
    Q_OBJECT
public:
    explicit OV_ImportCsvEntryModel(QObject *parent = nullptr);

    int currentRow() const { return m_currentRow; }

public Q_SLOTS:
    void currentImportItemChanged(int index);
    void statusChanged(const QString &newStatus);
    void setProgress(int progress);
    void setMaxProgress(int maxprogress);
    void setImportInfo(int newItems, int changedItems, int errors, int warnings, int itemsProcessed);
    void setImportInfo(int newItems, int changedItems, int errors, int warnings);
    void setFileSize(qlonglong size);
    void setDuration(qlonglong duration);
    void setCodePage(const QString &codePage);
    void setImportErrors(const QList<OV_ImportError> &value);
    // Not a slot of the table: the path stays in the row, nothing repaints.
    void setChangeLogPath(int row, const QString &path);

private:
    // The current row, or null when updates are dropped.
    OV_ImportCsvEntry *current();
    void repaintCurrent();

    int m_currentRow = -1;
};
