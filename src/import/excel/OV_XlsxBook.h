#pragma once

#include "import/excel/OV_ExcelBook.h"

#include <QByteArray>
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
    // The same from the bytes of a workbook held in memory.
    bool loadData(const QByteArray &bytes);
    bool getSheet(int index, OV_ExcelSheet &sheet) override;
    void release() override;

private:
    void reset();
    bool readWorkbook();
    bool readSharedStrings();
    bool readStyles();

    struct zip *m_zip = nullptr;
    QByteArray m_data; // the workbook of loadData, alive as long as m_zip
    QStringList m_sheetParts;      // zip entry of each worksheet, in order
    QStringList m_sharedStrings;
    bool m_sharedStringsRead = false;
    QList<OV_ExcelSheet::NumberKind> m_styleKinds; // per cell style index
    bool m_date1904 = false;
};
