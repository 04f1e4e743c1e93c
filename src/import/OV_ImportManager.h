#pragma once

#include "core/OV_CsvReader.h"
#include "core/items/OV_ImportError.h"
#include "import/OV_ImportColumnDef.h"

#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class OV_ExcelSheet;
class QTextCodec;

// What a mapping tells the source readers.
struct OV_ImportReadOptions
{
    QString separator;
    int keyColumn = -1;
    int firstRow = 0;
    QSet<int> rowsToIgnore;
    bool quoted = false;
    // Fixed-length files: one width per column, in order.
    QList<int> fixedLengths;
    // Excel: the worksheet index.
    int excelSheet = -1;
    // Import CSV: rows checked against the header's fields (first row
    // above 0), else against columnNames (OV_CsvReader::CsvOptions).
    bool checkFieldCounts = false;
    QStringList columnNames;

    // The fixed lengths of a mapping's import columns, in list order.
    static QList<int> fixedLengthsOf(const QList<OV_ImportColumnDef> &columns);
};

// Turns an import source file into rows of text fields. Short-lived: create
// one per job, connect its signals, call one read operation.
class OV_ImportManager : public QObject
{
    Q_OBJECT

public:
    explicit OV_ImportManager(QObject *parent = nullptr);

    // OV_CsvReader::readCsvFile with its errors and progress as signals.
    bool readCsvFile(const QString &fileName, const QString &separator,
                     QMultiHash<QString, QStringList> &rows, int keyColumn,
                     QTextCodec **codec, QList<int> *emptyKeyRows = nullptr,
                     int firstRow = 0, const QSet<int> &rowsToIgnore = QSet<int>());

    // Import CSV: separator, key column, first row, rows to ignore and the
    // quoted flag from the options. A null codec means UTF-8.
    bool readQuotedCsvFile(const QString &fileName, QList<QStringList> &rows, QTextCodec *codec,
                           QList<int> *emptyKeyRows, const OV_ImportReadOptions &options);
    // The same rows handed over one by one while the file is read in
    // chunks of chunkBytes.
    bool readQuotedCsvRows(const QString &fileName, QTextCodec *codec, QList<int> *emptyKeyRows,
                           const OV_ImportReadOptions &options, const OV_CsvReader::RowHandler &onRow,
                           int chunkBytes = OV_CsvReader::DefaultChunkBytes);

    // Fixed-length text with the options' widths.
    bool readFixedLengthFile(const QString &fileName, const OV_ImportReadOptions &options,
                             QList<QStringList> &rows, int keyColumn, QTextCodec **codec,
                             int firstRow = 0, const QSet<int> &rowsToIgnore = QSet<int>());
    // The same rows handed over one by one while the file is read in
    // chunks of chunkBytes.
    bool readFixedLengthRows(const QString &fileName, const OV_ImportReadOptions &options, int keyColumn,
                             QTextCodec **codec, int firstRow, const QSet<int> &rowsToIgnore,
                             const OV_CsvReader::RowHandler &onRow, int chunkBytes = OV_CsvReader::DefaultChunkBytes);

    // A worksheet of an .xls or .xlsx workbook as rows of texts. Rows
    // shorter than the key column are reported and skipped.
    // rowLines: the sheet row (from 1) of each returned row. Afterwards
    // sheetRead() names the worksheet read and sheetHidden() tells whether
    // the workbook hides it.
    bool readExcelFile(const QString &fileName, int sheetIndex, QList<QStringList> &rows,
                       int keyColumn, QTextCodec **codec, QList<int> *emptyKeyRows,
                       int firstRow = 0, const QSet<int> &rowsToIgnore = QSet<int>(),
                       QList<int> *rowLines = nullptr);
    QString sheetRead() const { return m_sheetRead; }
    bool sheetHidden() const { return m_sheetHidden; }

    // The header line of a CSV file as column definitions, with up to
    // sampleLines lines (-1: all) as sample entries.
    bool readCsvHeader(const QString &fileName, const QString &separator,
                       QList<OV_ImportColumnDef> &columns, int sampleLines, QTextCodec **codec);
    // The preview of an import CSV: the header and up to sampleLines rows
    // as column definitions, split as the import splits them (separator
    // and quoted flag of the options) and taken as it takes them (first row
    // and rows to ignore of the options; OV_CsvReader::readImportHeader).
    bool readCsvPreview(const QString &fileName, const OV_ImportReadOptions &options,
                        QList<OV_ImportColumnDef> &columns, int sampleLines, QTextCodec *codec);
    // The preview of a fixed-length file: up to maxRows rows from the
    // options' first row, cut at the options' widths as the import cuts them.
    bool readFixedLengthPreview(const QString &fileName, const OV_ImportReadOptions &options,
                                QList<QStringList> &rows, int maxRows, QTextCodec *codec);
    // The names of the header row and, as samples, up to sampleLines rows
    // below it; false with an error naming the file and the sheet when the
    // sheet cannot be read.
    bool readExcelHeader(const QString &fileName, int sheetIndex, int headerRow,
                         QList<OV_ImportColumnDef> &columns, QTextCodec **codec, int sampleLines = 0);
    QStringList excelSheetNames(const QString &fileName);

    // The id (import error type) of a cell that holds an error value.
    static constexpr int ErrorCellType = 7;

    void setError(const QString &text, int id);
    QString errorText() const;
    int errorId() const;
    // While a row handler of a read runs: the line (from 1; a worksheet's
    // row) and the characters before the row (-1: not known).
    int rowLine() const;
    int rowOffset() const;

    // The types of the row issues: a row refused as it does not fit its
    // columns, and a warning about a row that is read all the same (fewer
    // fields, a value past the mapping's columns, bytes not valid in the
    // file's encoding) or about the worksheet read.
    static constexpr int RowIssueType = 11;
    static constexpr int RowWarningType = 21;
    static bool isWarning(const OV_ImportError &error) { return error.errorType() == RowWarningType; }

Q_SIGNALS:
    void s_error(const QString &error, int iErrorID);
    void kbytesToRead(int bytes);
    void kbytesRead(int bytesRead);
    // A row refused or read with a warning, with its file, line and column.
    void rowIssue(const OV_ImportError &issue);

private:
    void connectReader(OV_CsvReader &reader);
    // Reports each error cell of the row (sheet, row and column from 1);
    // true when there was one.
    bool reportErrorCells(const OV_ExcelSheet &sheet, int row, const QString &sheetName);

    QString m_errorText;
    int m_errorId = 0;
    // The reader of the read under way.
    const OV_CsvReader *m_reader = nullptr;
    QString m_sheetRead;
    bool m_sheetHidden = false;
};
