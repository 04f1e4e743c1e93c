#pragma once

#include "import/excel/OV_ExcelBook.h"

// .xls workbooks (BIFF) through freexl.
class OV_XlsBook : public OV_ExcelBook
{
public:
    ~OV_XlsBook() override;

    bool load(const QString &fileName) override;
    bool getSheet(int index, OV_ExcelSheet &sheet) override;
    void release() override;

private:
    const void *m_handle = nullptr;
};
