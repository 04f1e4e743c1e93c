#pragma once

#include "import/excel/OV_ExcelSheet.h"

#include <QList>
#include <QString>
#include <QStringList>

// A workbook opened for reading: .xls (freexl, in a reader process) or
// .xlsx (libzip and QXmlStreamReader). Created by the file's suffix, loaded once, then read
// sheet by sheet.
class OV_ExcelBook
{
public:
    // Largest workbook file taken, and largest unpacked part of an .xlsx.
    static constexpr qint64 MaxFileBytes = qint64(512) * 1024 * 1024;
    static constexpr qint64 MaxPartBytes = qint64(1024) * 1024 * 1024;

    virtual ~OV_ExcelBook();

    // By the lower-cased suffix, ".xls" or ".xlsx"; null for any other.
    static OV_ExcelBook *create(const QString &fileName);

    virtual bool load(const QString &fileName) = 0;
    int sheetCount() const { return int(m_sheetNames.size()); }
    QString getSheetName(int index) const { return m_sheetNames.value(index); }
    QStringList sheetNames() const { return m_sheetNames; }
    // Hidden (or very hidden) in the workbook; known for .xlsx only.
    bool isSheetHidden(int index) const { return m_hiddenSheets.contains(index); }
    // Fills sheet with the worksheet at index (from 0); a missing worksheet
    // leaves it empty and returns false with no error message.
    virtual bool getSheet(int index, OV_ExcelSheet &sheet) = 0;
    bool readSheet(int index, OV_ExcelSheet &sheet) { return getSheet(index, sheet); }
    // The text of the last failure.
    QString errorMessage() const { return m_error; }
    // Frees what load took; also done by the destructor.
    virtual void release() = 0;

protected:
    bool fail(const QString &message);

    QStringList m_sheetNames;
    QList<int> m_hiddenSheets;
    QString m_error;
};
