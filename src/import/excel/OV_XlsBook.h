#pragma once

#include "import/excel/OV_ExcelBook.h"
#include "import/excel/OV_XlsFormulaCells.h"

// .xls workbooks (BIFF) through freexl; the cached results of formulas
// and boolean and error cells, which freexl leaves empty, from the records.
class OV_XlsBook : public OV_ExcelBook
{
public:
    ~OV_XlsBook() override;

    bool load(const QString &fileName) override;
    bool getSheet(int index, OV_ExcelSheet &sheet) override;
    void release() override;

private:
    const void *m_handle = nullptr;
    QList<OV_XlsFormulaCells::SheetCells> m_formulaCells;
};
