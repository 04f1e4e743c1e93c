#pragma once

#include "import/excel/OV_ExcelSheet.h"
#include "import/excel/OV_XlsFormulaCells.h"

#include <QString>
#include <QStringList>

// .xls workbooks (BIFF) through freexl, inside the reader process only; the
// cached results of formulas and boolean and error cells, which freexl
// leaves empty, from the records.
class OV_XlsFreexlBook
{
public:
    ~OV_XlsFreexlBook();

    bool load(const QString &fileName);
    QStringList sheetNames() const { return m_sheetNames; }
    // Fills sheet with the worksheet at index (from 0).
    bool getSheet(int index, OV_ExcelSheet &sheet);
    QString errorMessage() const { return m_error; }
    void release();

private:
    bool fail(const QString &message);

    const void *m_handle = nullptr;
    QList<OV_XlsFormulaCells::SheetCells> m_formulaCells;
    QStringList m_sheetNames;
    QString m_error;
};
