#pragma once

#include "import/excel/OV_ExcelBook.h"

#include <QList>

// .xls workbooks (BIFF). The compound file structure is checked here; the
// BIFF records are read by freexl in a process of its own (the program
// OrvItemvaultXlsReader beside the running one) under limits of memory,
// CPU and wall-clock time. A damaged workbook fails to load with an error;
// it cannot take the calling program down.
class OV_XlsBook : public OV_ExcelBook
{
public:
    // What one reader process may take.
    struct ReaderLimits
    {
        qint64 memoryBytes = qint64(3) * 1024 * 1024 * 1024; // address space
        int cpuSeconds = 120;
        int wallSeconds = 300;
    };
    static constexpr const char *ReaderProgram = "OrvItemvaultXlsReader";

    static ReaderLimits readerLimits();
    static void setReaderLimits(const ReaderLimits &limits);
    // The reader beside the running program; empty when it is missing.
    static QString readerPath();

    ~OV_XlsBook() override;

    bool load(const QString &fileName) override;
    bool getSheet(int index, OV_ExcelSheet &sheet) override;
    void release() override;

private:
    QList<OV_ExcelSheet> m_sheets;
};
