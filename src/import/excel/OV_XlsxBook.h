#pragma once

#include "import/excel/OV_ExcelBook.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct zip;

// .xlsx workbooks: the zip parts read through libzip and parsed by
// QXmlStreamReader as they are unpacked.
class OV_XlsxBook : public OV_ExcelBook
{
public:
    ~OV_XlsxBook() override;

    bool load(const QString &fileName) override;
    bool getSheet(int index, OV_ExcelSheet &sheet) override;
    void release() override;

private:
    bool readWorkbook();
    bool readSharedStrings();
    bool readStyles();

    struct zip *m_zip = nullptr;
    QStringList m_sheetParts;      // zip entry of each worksheet, in order
    QStringList m_sharedStrings;
    bool m_sharedStringsRead = false;
    QList<OV_ExcelSheet::NumberKind> m_styleKinds; // per cell style index
    bool m_date1904 = false;
};
