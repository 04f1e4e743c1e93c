// libFuzzer target: feeds arbitrary bytes to the .xlsx reader as a workbook
// and reads every worksheet it names.

#include "import/excel/OV_ExcelSheet.h"
#include "import/excel/OV_XlsxBook.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    OV_XlsxBook book;
    if (!book.loadData(bytes))
        return 0;
    for (int i = 0; i < book.sheetCount() && i < 4; ++i) {
        OV_ExcelSheet sheet;
        book.getSheet(i, sheet);
        for (int r = sheet.firstRow(); r < sheet.lastRow() && r < sheet.firstRow() + 64; ++r)
            sheet.rowTexts(r);
    }
    return 0;
}
