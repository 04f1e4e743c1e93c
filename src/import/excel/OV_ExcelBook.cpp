/*
 * Picks the workbook reader by the file name's suffix alone, without opening the file, and keeps
 * the last failure text; the caller owns the reader that create returns.
 */
#include "import/excel/OV_ExcelBook.h"

#include "import/excel/OV_XlsBook.h"
#include "import/excel/OV_XlsxBook.h"

OV_ExcelBook::~OV_ExcelBook() = default;

OV_ExcelBook *OV_ExcelBook::create(const QString &fileName)
{
    const QString name = fileName.toLower();
    if (name.endsWith(QLatin1String(".xls")))
        return new OV_XlsBook;
    if (name.endsWith(QLatin1String(".xlsx")))
        return new OV_XlsxBook;
    return nullptr;
}

bool OV_ExcelBook::fail(const QString &message)
{
    m_error = message;
    return false;
}
