/*
 * Reads CSV, fixed-length and Excel files into rows or preview columns and reports what happens
 * through signals. The text formats are left to an OV_CsvReader built for each call: connectReader
 * ties its handlers to the signals, then the options are passed on. Excel files are read here
 * through an OV_ExcelBook, which is loaded before a sheet is taken from it and its rows are
 * filtered. Errors from both ways meet in setError, which keeps the latest one and emits it. A
 * read can report errors about single rows and still return true.
 */
#include "import/OV_ImportManager.h"

#include "import/excel/OV_ExcelBook.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {
namespace importmanager {

// The free functions and members here share this translation context. The class name in it is the
// lookup key; if no translation matches, Qt returns the source text.
QString tr(const char *text)
{
    return QCoreApplication::translate("OV_ImportManager", text);
}

} // namespace importmanager

// One column per header field, the sample rows' fields as its samples.
void appendPreviewColumns(const QStringList &header, const QList<QStringList> &samples,
                          QList<OV_ImportColumnDef> &columns)
{
    // The list may already hold columns, so samples are placed relative to its old end. With 2
    // columns present and 3 header fields, the new ones sit at 2 to 4 and field 1 of a sample goes
    // to columns[3]. The position set on a column still counts from 0 within the header.
    const qsizetype first = columns.size();
    for (int i = 0; i < header.size(); ++i) {
        OV_ImportColumnDef column;
        column.setPosition(i);
        column.setName(header.at(i));
        columns.append(column);
    }
    for (const QStringList &line : samples) {
        // Fields past the header have no column and are dropped. A line with fewer fields adds
        // nothing to the remaining columns, so columns can end up with different numbers of
        // samples.
        for (qsizetype j = 0; j < header.size() && j < line.size(); ++j)
            columns[first + j].addSampleEntry(line.at(j));
    }
}

} // namespace

QList<int> OV_ImportReadOptions::fixedLengthsOf(const QList<OV_ImportColumnDef> &columns)
{
    // Every column gives one entry, whatever its length, so an index in the widths is the same
    // index in the column list.
    QList<int> widths;
    widths.reserve(columns.size());
    for (const OV_ImportColumnDef &column : columns)
        widths.append(column.fixedLength());
    return widths;
}

OV_ImportManager::OV_ImportManager(QObject *parent)
    : QObject(parent)
{
}

void OV_ImportManager::setError(const QString &text, int id)
{
    // Stored before the signal goes out, so a directly connected slot can already read this error
    // through errorText() and errorId(). Nothing resets the pair when a new read starts: after a
    // success it can still hold an older error, and the return value decides.
    m_errorText = text;
    m_errorId = id;
    emit s_error(text, id);
}

QString OV_ImportManager::errorText() const
{
    return m_errorText;
}

int OV_ImportManager::errorId() const
{
    return m_errorId;
}

int OV_ImportManager::rowLine() const
{
    // m_reader is set only during readQuotedCsvRows and readFixedLengthRows; during other reads
    // and between reads the answer is 0.
    return m_reader ? m_reader->rowLine() : 0;
}

int OV_ImportManager::rowOffset() const
{
    return m_reader ? int(m_reader->rowOffset()) : -1;
}

// Must run before the read, or its errors, row issues and progress reach nobody. The handlers
// capture this manager, so it has to stay alive until the read returns.
void OV_ImportManager::connectReader(OV_CsvReader &reader)
{
    reader.setErrorHandler([this](const QString &text, int id) { setError(text, id); });
    reader.setIssueHandler([this](const OV_CsvReader::RowIssue &found) {
        OV_ImportError issue;
        issue.setErrorType(found.error ? RowIssueType : RowWarningType);
        issue.setMessage(found.message);
        issue.setLineNumber(found.line);
        // A column of 0 or below means the issue has no single column; the field then keeps the
        // default of OV_ImportError.
        if (found.column > 0)
            issue.setColumnNumber(found.column);
        issue.setCharacterOffset(int(found.offset));
        emit rowIssue(issue);
    });
    reader.setProgressHandlers([this](int bytes) { emit kbytesToRead(bytes); },
                               [this](int bytes) { emit kbytesRead(bytes); });
}

bool OV_ImportManager::readCsvFile(const QString &fileName, const QString &separator,
                                   QMultiHash<QString, QStringList> &rows, int keyColumn,
                                   QTextCodec **codec, QList<int> *emptyKeyRows,
                                   int firstRow, const QSet<int> &rowsToIgnore)
{
    OV_CsvReader reader;
    connectReader(reader);
    return reader.readCsvFile(fileName, separator, rows, keyColumn, codec, emptyKeyRows, firstRow,
                              rowsToIgnore);
}

bool OV_ImportManager::readQuotedCsvFile(const QString &fileName, QList<QStringList> &rows,
                                         QTextCodec *codec, QList<int> *emptyKeyRows,
                                         const OV_ImportReadOptions &options)
{
    OV_CsvReader reader;
    connectReader(reader);
    OV_CsvReader::CsvOptions csv;
    csv.separator = options.separator;
    csv.quoted = options.quoted;
    // The members are filled by position, and the key column and first row are both integers, so
    // swapping them would still compile. The field count check and column names of the options are
    // passed on only by readQuotedCsvRows.
    csv.filter = OV_CsvReader::RowFilter{options.keyColumn, options.firstRow, options.rowsToIgnore};
    return reader.readQuotedCsvFile(fileName, rows, codec, emptyKeyRows, csv);
}

bool OV_ImportManager::readQuotedCsvRows(const QString &fileName, QTextCodec *codec, QList<int> *emptyKeyRows,
                                         const OV_ImportReadOptions &options,
                                         const OV_CsvReader::RowHandler &onRow, int chunkBytes)
{
    OV_CsvReader reader;
    connectReader(reader);
    OV_CsvReader::CsvOptions csv;
    csv.separator = options.separator;
    csv.quoted = options.quoted;
    csv.filter = OV_CsvReader::RowFilter{options.keyColumn, options.firstRow, options.rowsToIgnore};
    csv.chunkBytes = chunkBytes;
    csv.checkFieldCounts = options.checkFieldCounts;
    csv.columnNames = options.columnNames;
    // Lets the row handler ask rowLine() and rowOffset() about the current row. The reader lives
    // on this stack frame, so the pointer must be cleared before returning. A handler must not
    // start another row-by-row read on the same manager, as that read would clear the pointer
    // under this one.
    m_reader = &reader;
    const bool ok = reader.readQuotedCsvRows(fileName, codec, emptyKeyRows, csv, onRow);
    m_reader = nullptr;
    return ok;
}

bool OV_ImportManager::readFixedLengthFile(const QString &fileName, const OV_ImportReadOptions &options,
                                           QList<QStringList> &rows, int keyColumn, QTextCodec **codec,
                                           int firstRow, const QSet<int> &rowsToIgnore)
{
    OV_CsvReader reader;
    connectReader(reader);
    return reader.readFixedLengthFile(fileName, options.fixedLengths, rows, keyColumn, codec, firstRow,
                                      rowsToIgnore);
}

bool OV_ImportManager::readFixedLengthRows(const QString &fileName, const OV_ImportReadOptions &options,
                                           int keyColumn, QTextCodec **codec, int firstRow,
                                           const QSet<int> &rowsToIgnore, const OV_CsvReader::RowHandler &onRow,
                                           int chunkBytes)
{
    OV_CsvReader reader;
    connectReader(reader);
    // Set for the length of the call only, as in readQuotedCsvRows, because the reader is a local
    // object.
    m_reader = &reader;
    // The key column is handed over twice, as an argument and inside the filter; keep both the
    // same.
    const bool ok = reader.readFixedLengthRows(fileName, options.fixedLengths, keyColumn, codec,
                                               OV_CsvReader::RowFilter{keyColumn, firstRow, rowsToIgnore},
                                               chunkBytes, onRow);
    m_reader = nullptr;
    return ok;
}

bool OV_ImportManager::readCsvHeader(const QString &fileName, const QString &separator,
                                     QList<OV_ImportColumnDef> &columns, int sampleLines,
                                     QTextCodec **codec)
{
    OV_CsvReader reader;
    connectReader(reader);
    QStringList header;
    QList<QStringList> samples;
    // The header and samples go into local lists first, so a failed read leaves the caller's
    // columns untouched.
    if (!reader.readCsvHeader(fileName, separator, header, samples, sampleLines, codec))
        return false;
    appendPreviewColumns(header, samples, columns);
    return true;
}

bool OV_ImportManager::readCsvPreview(const QString &fileName, const OV_ImportReadOptions &options,
                                      QList<OV_ImportColumnDef> &columns, int sampleLines, QTextCodec *codec)
{
    OV_CsvReader reader;
    connectReader(reader);
    OV_CsvReader::CsvOptions csv;
    csv.separator = options.separator;
    csv.quoted = options.quoted;
    // The same filter values as in the import reads, so that the preview is taken from the rows
    // the import would take.
    csv.filter = OV_CsvReader::RowFilter{options.keyColumn, options.firstRow, options.rowsToIgnore};
    QStringList header;
    QList<QStringList> samples;
    if (!reader.readImportHeader(fileName, csv, header, samples, sampleLines, codec))
        return false;
    appendPreviewColumns(header, samples, columns);
    return true;
}

bool OV_ImportManager::readFixedLengthPreview(const QString &fileName, const OV_ImportReadOptions &options,
                                              QList<QStringList> &rows, int maxRows, QTextCodec *codec)
{
    OV_CsvReader reader;
    connectReader(reader);
    const OV_CsvReader::RowFilter filter{0, options.firstRow, options.rowsToIgnore};
    // The address is that of the parameter, so a codec the reader stores there does not reach the
    // caller. The key column is given as 0 here, not taken from the options.
    return reader.readFixedLengthRows(fileName, options.fixedLengths, 0, &codec, filter,
                                      OV_CsvReader::DefaultChunkBytes, [&](QStringList &row, int) {
        rows.append(row);
        // False tells the reader that no more rows are wanted. With maxRows 3 the third row gives
        // 3 < 3 and ends the preview. Rows already in the caller's list count towards the limit.
        return rows.size() < maxRows;
    });
}

bool OV_ImportManager::readExcelFile(const QString &fileName, int sheetIndex, QList<QStringList> &rows,
                                     int keyColumn, QTextCodec **codec, QList<int> *emptyKeyRows,
                                     int firstRow, const QSet<int> &rowsToIgnore, QList<int> *rowLines)
{
    // Cleared before the checks, so a read that fails early does not leave the name and hidden
    // flag of the sheet read before.
    m_sheetRead.clear();
    m_sheetHidden = false;
    Q_UNUSED(codec); // cell texts arrive as Unicode
    if (keyColumn < 0) {
        setError(importmanager::tr("Excel import key column not set , file : %1").arg(fileName), 4);
        return false;
    }
    if (fileName.isEmpty()) {
        setError(importmanager::tr("Excel filename is empty."), 1);
        return false;
    }
    if (sheetIndex < 0) {
        setError(importmanager::tr("Excel sheet is not valid."), 1);
        return false;
    }
    if (!QFile::exists(fileName)) {
        setError(importmanager::tr("Excel file \" %1 \" not found !").arg(fileName), 1);
        return false;
    }
    // The book is owned here and released on every return path. A null result means that no book
    // type was found for the file.
    std::unique_ptr<OV_ExcelBook> book(OV_ExcelBook::create(fileName));
    if (!book) {
        setError(importmanager::tr("File has the wrong format !"), 2);
        return false;
    }
    if (!book->load(fileName)) {
        setError(book->errorMessage(), 1);
        return false;
    }
    OV_ExcelSheet sheet;
    if (!book->readSheet(sheetIndex, sheet)) {
        // A failure without a message does not end the read at this point; the row range checked
        // below then decides.
        if (!book->errorMessage().isEmpty()) {
            setError(book->errorMessage(), 1);
            return false;
        }
    }
    m_sheetRead = book->getSheetName(sheetIndex);
    m_sheetHidden = book->isSheetHidden(sheetIndex);
    // lastRow() is one past the last row: first 0 and last 1 is a sheet with one row and passes.
    if (sheet.lastRow() <= sheet.firstRow()) {
        setError(importmanager::tr("Excel file is empty."), 1);
        return false;
    }
    for (int r = sheet.firstRow(); r < sheet.lastRow(); ++r) {
        // firstRow, rowsToIgnore and emptyKeyRows count from 0 at the sheet's first row, not at
        // the top of the worksheet. If the sheet starts at r = 2 and firstRow is 1, r = 2 gives i
        // = 0 and is skipped, while r = 3 gives i = 1 and is read, with 4 put into rowLines.
        const int i = r - sheet.firstRow();
        if (i < firstRow || rowsToIgnore.contains(i))
            continue;
        const QStringList row = sheet.rowTexts(r);
        // The order matters: error cells are looked for only in rows that passed the filter and
        // are not empty, so an ignored row raises no error. A row with an error cell is left out,
        // but the read goes on.
        if (row.isEmpty() || reportErrorCells(sheet, r, book->getSheetName(sheetIndex)))
            continue;
        // Guards the access to the key field below. Only this row is lost, so the error is set
        // although the read can still return true.
        if (keyColumn >= row.size()) {
            setError(importmanager::tr("csv import key column %1 out of range at row %2")
                         .arg(keyColumn + 1)
                         .arg(i + 1),
                     4);
            continue;
        }
        // Only an empty text counts as a missing key; nothing is trimmed here. Such a row is left
        // out even when the caller passes no list for it.
        if (row.at(keyColumn).isEmpty()) {
            if (emptyKeyRows)
                emptyKeyRows->append(i);
        } else {
            rows.append(row);
            // Appended together with the row, so both lists match index by index if they came in
            // with the same length.
            if (rowLines)
                rowLines->append(r + 1);
        }
    }
    // Also reached when the filters left no row at all, so callers have to look at the rows as
    // well.
    return true;
}

bool OV_ImportManager::reportErrorCells(const OV_ExcelSheet &sheet, int row, const QString &sheetName)
{
    bool found = false;
    // Goes through all columns without stopping at the first hit, so each error cell gets its own
    // message. Row and column come in from 0 and are shown from 1: column index 2 is reported as
    // 3.
    for (int c = sheet.firstCol(); c < sheet.lastCol(); ++c) {
        if (sheet.cellType(row, c) != OV_ExcelSheet::CellError)
            continue;
        setError(importmanager::tr("Excel sheet \"%1\" row %2 column %3: the cell holds the error %4, row ignored")
                     .arg(sheetName)
                     .arg(row + 1)
                     .arg(c + 1)
                     .arg(sheet.errorValue(row, c)),
                 ErrorCellType);
        found = true;
    }
    return found;
}

bool OV_ImportManager::readExcelHeader(const QString &fileName, int sheetIndex, int headerRow,
                                       QList<OV_ImportColumnDef> &columns, QTextCodec **codec, int sampleLines)
{
    Q_UNUSED(codec);
    if (fileName.isEmpty()) {
        setError(importmanager::tr("Excel filename is empty."), 1);
        return false;
    }
    if (sheetIndex < 0) {
        setError(importmanager::tr("Excel sheetindex is not valid."), 1);
        return false;
    }
    // headerRow counts from 0, so 0 is a valid header and a negative value stands for none.
    if (headerRow < 0) {
        setError(importmanager::tr("Excel without header can't be mapped."), 1);
        return false;
    }
    if (!QFile::exists(fileName)) {
        setError(importmanager::tr("Excel file \" %1 \" not found !").arg(fileName), 1);
        return false;
    }
    std::unique_ptr<OV_ExcelBook> book(OV_ExcelBook::create(fileName));
    if (!book) {
        setError(importmanager::tr("File has the wrong format !"), 2);
        return false;
    }
    if (!book->load(fileName)) {
        setError(book->errorMessage(), 1);
        return false;
    }
    OV_ExcelSheet sheet;
    if (!book->readSheet(sheetIndex, sheet)) {
        // Without a message from the book the failure is reported as a missing sheet, shown by its
        // number from 1: index 2 becomes sheet 3. Otherwise the book's own message is added to the
        // file and sheet name.
        if (book->errorMessage().isEmpty())
            setError(importmanager::tr("Excel file \"%1\" has no sheet %2.").arg(fileName).arg(sheetIndex + 1), 1);
        else
            setError(importmanager::tr("Excel file \"%1\", sheet \"%2\": the columns cannot be read: %3")
                         .arg(fileName, book->getSheetName(sheetIndex), book->errorMessage()),
                     1);
        return false;
    }
    // The header row counts from the sheet's first row.
    const int r = sheet.firstRow() + headerRow;
    // A header row below the last row is not an error: the call succeeds and adds no columns.
    if (r >= sheet.lastRow())
        return true;
    QList<QStringList> samples;
    // A sampleLines of 0 or below gives no samples; -1 does not mean all rows as it does in
    // readCsvHeader. Rows below the header are taken as they come, without a key or filter check.
    for (int below = r + 1; below < sheet.lastRow() && samples.size() < sampleLines; ++below)
        samples.append(sheet.rowTexts(below));
    appendPreviewColumns(sheet.rowTexts(r), samples, columns);
    return true;
}

QStringList OV_ImportManager::excelSheetNames(const QString &fileName)
{
    std::unique_ptr<OV_ExcelBook> book(OV_ExcelBook::create(fileName));
    if (!book) {
        setError(importmanager::tr("File has the wrong format !"), 2);
        // An empty list stands for failure here and after a failed load; the reason has gone out
        // through setError before the return.
        return {};
    }
    if (!book->load(fileName)) {
        setError(book->errorMessage(), 1);
        return {};
    }
    return book->sheetNames();
}
