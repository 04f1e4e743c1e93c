#pragma once

#include <QByteArray>
#include <QList>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QFile;
class QTextCodec;

// The system's one CSV tokenizer: built-in lists and the import read their
// text files through it. Three scanners over decoded text:
// - plain CSV (readCsvFile): every separator splits, every CR or LF ends a
//   row, fields are kept as they are;
// - import CSV (readQuotedCsvFile): fields trimmed; in quoted mode a field
//   that begins with a double quote runs to its closing quote and may hold
//   separators, line breaks and doubled quotes;
// - fixed-length text (readFixedLengthFile): each column takes exactly its
//   width.
// Separators may be longer than one character.
class OV_CsvReader
{
public:
    // Called with the text and the id of every error as it happens.
    using ErrorHandler = std::function<void(const QString &text, int id)>;
    // Called with the byte count of the source once before the scan
    // (total), then with the position reached a few times during it.
    using ProgressHandler = std::function<void(int bytes)>;
    // Receives each finished row with its number (from 0); false stops the
    // scan.
    using RowHandler = std::function<bool(QStringList &row, int rowNumber)>;

    // Error ids.
    enum ErrorId { ErrorNotFound = 1, ErrorOpen = 2, ErrorUnclosedQuote = 3, ErrorKeyColumn = 4 };

    // A row that does not fit the file's columns, or bytes its codec could
    // not decode. An error refuses the row; a warning lets it through.
    struct RowIssue
    {
        bool error = false;
        int line = 0;        // from 1
        int column = 0;      // from 1; 0: the whole row
        qsizetype offset = -1; // characters before the row
        QString message;
    };
    using IssueHandler = std::function<void(const RowIssue &issue)>;

    // Where rows go and which are taken.
    struct RowFilter
    {
        int keyColumn = 0;
        int firstRow = 0;
        QSet<int> rowsToIgnore;
    };

    // Files are read and decoded this many bytes at a time.
    static constexpr int DefaultChunkBytes = 1 << 20;

    // The import CSV options.
    struct CsvOptions
    {
        QString separator;
        bool quoted = false;
        RowFilter filter;
        int chunkBytes = DefaultChunkBytes;
        // Each taken row is checked against the file's columns: those of
        // the header (row 0, when filter.firstRow is above 0), else
        // columnNames. More fields with a value beyond a header refuse the
        // row; beyond columnNames, or fewer fields, give a warning.
        bool checkFieldCounts = false;
        QStringList columnNames;
    };

    void setErrorHandler(const ErrorHandler &handler) { m_onError = handler; }
    // Field-count and decoding issues of the import readers.
    void setIssueHandler(const IssueHandler &handler) { m_onIssue = handler; }
    void setProgressHandlers(const ProgressHandler &total, const ProgressHandler &read);

    // Each row (the header included) is inserted under the text of its key
    // column; rows with an empty key are left out and their numbers (from 0)
    // go to emptyKeyRows. Rows below firstRow and those in rowsToIgnore are
    // skipped. A null *codec is detected from the byte-order mark
    // (ISO 8859-1 without one) and stored back.
    // "\t" and "\\t" stand for TAB, "\\|" for "|".
    bool readCsvFile(const QString &fileName, const QString &separator,
                     QMultiHash<QString, QStringList> &rows, int keyColumn,
                     QTextCodec **codec, QList<int> *emptyKeyRows = nullptr,
                     int firstRow = 0, const QSet<int> &rowsToIgnore = QSet<int>());

    // Rows in file order. A null codec means UTF-8; a byte-order mark
    // decides over the codec. An unclosed quote stops the read with an
    // error that names the line where the quote opened.
    bool readQuotedCsvFile(const QString &fileName, QList<QStringList> &rows, QTextCodec *codec,
                           QList<int> *emptyKeyRows, const CsvOptions &options);
    // The same rows handed over one by one as the file is read in chunks,
    // each with its place in readQuotedCsvFile's list; only one chunk and
    // the row being read are held.
    bool readQuotedCsvRows(const QString &fileName, QTextCodec *codec, QList<int> *emptyKeyRows,
                           const CsvOptions &options, const RowHandler &onRow);

    // One row per line (LF; a CR before it is dropped), one field per width,
    // each field simplified. A null *codec is detected and stored back.
    bool readFixedLengthFile(const QString &fileName, const QList<int> &widths,
                             QList<QStringList> &rows, int keyColumn, QTextCodec **codec,
                             int firstRow = 0, const QSet<int> &rowsToIgnore = QSet<int>());

    // The same rows handed over one by one (with their place in
    // readFixedLengthFile's list) as the file is read in chunks.
    bool readFixedLengthRows(const QString &fileName, const QList<int> &widths, int keyColumn, QTextCodec **codec,
                             const RowFilter &filter, int chunkBytes, const RowHandler &onRow);

    // The first non-empty line split at the separator (fields trimmed), and
    // up to sampleLines further non-empty lines (-1: all).
    bool readCsvHeader(const QString &fileName, const QString &separator, QStringList &header,
                       QList<QStringList> &samples, int sampleLines, QTextCodec **codec);

    // The header and sample rows of an import CSV split as
    // readQuotedCsvRows splits them (separator and quoted mode of the
    // options): the first non-empty row is the header, then up to
    // sampleLines non-empty rows (-1: all) that the import takes: from the
    // options' first row on, its rows to ignore left out (the key column is
    // not looked at). Without a codec: a byte-order
    // mark, else UTF-8 when the first DetectBytes are valid UTF-8, else
    // Windows-1252; *used (when given) gets the codec read with.
    bool readImportHeader(const QString &fileName, const CsvOptions &options, QStringList &header,
                          QList<QStringList> &samples, int sampleLines, QTextCodec *codec,
                          QTextCodec **used = nullptr);
    static constexpr int DetectBytes = 64 * 1024;
    // The codec of a byte-order mark or of valid UTF-8 in head; otherwise.
    static QTextCodec *codecOfText(const QByteArray &head, QTextCodec *otherwise);

    // How the plain scanner ends rows. Any: CR or LF, then one LF, then one
    // CR (a lone CR ends a row, "\n\n" is one row end). LineFeed: every LF
    // ends a row, a CR just before it is dropped, any other CR is text, and
    // an empty line is a row of one empty field.
    enum class LineEnds { Any, LineFeed };

    // The scanners on decoded text, without a file.
    void scanPlain(const QString &text, const QString &separator, const RowHandler &onRow,
                   LineEnds lineEnds = LineEnds::Any);
    // False after an unclosed quote; *quoteLine is then its line (from 1).
    bool scanImport(const QString &text, const QString &separator, bool quoted,
                    const RowHandler &onRow, int *quoteLine = nullptr);
    static QList<QStringList> splitFixedLength(const QString &text, const QList<int> &widths);
    // A field as the quoted import scanner reads it back: as it is, unless it
    // holds ";", a double quote, a line feed or a carriage return; then in
    // double quotes with its own quotes doubled.
    static QString quotedField(const QString &value);
    // One UTF-8 line of quotedField()s, ";" between them, CR LF after the last.
    static void appendQuotedLine(const QStringList &values, QByteArray &out);

    QString errorText() const { return m_errorText; }
    // While a row handler runs: the line (from 1) where its row began.
    int rowLine() const { return m_rowLine; }
    // While a row handler runs: the characters of the file before its row.
    qsizetype rowOffset() const { return m_rowOffset; }
    int errorId() const { return m_errorId; }

    static QString separatorText(const QString &separator);
    // The codec of an import entry's code page ("UTF-8", "Windows-1252",
    // "ISO-8859-1", ...); null for an empty or unknown name.
    static QTextCodec *codecForCodePage(const QString &codePage);
    // Bytes to text: a byte-order mark decides (and is dropped), else the
    // codec, else fallback.
    static QString decode(const QByteArray &bytes, QTextCodec *codec, QTextCodec *fallback,
                          QTextCodec **used = nullptr);

private:
    struct ScanMode
    {
        bool trim = false;
        bool quoted = false;
        // Line-end style of the import reader: CR or LF, then one CR, then
        // one LF. The plain reader takes CR or LF, then one LF, then one CR.
        bool importLineEnds = false;
        // LineEnds::LineFeed of the plain scanner.
        bool lineFeedEnds = false;
    };

    // Where a scan over a file's chunks stands between two chunks.
    struct ScanState
    {
        int rowNumber = 0;
        // Characters of the file dropped before the text now scanned, and
        // the line ends among them.
        qsizetype base = 0;
        int linesBefore = 0;
        // Progress: each time the position has moved on by step (0: no
        // reports during the scan).
        qsizetype step = 0;
        qsizetype nextReport = 0;
        bool stopped = false;
    };
    // How a file is decoded and scanned.
    struct FileScan
    {
        QTextCodec *codec = nullptr;
        QTextCodec *fallback = nullptr;
        QTextCodec **used = nullptr;
        // The text ends before its first NUL.
        bool stopAtNul = false;
        // Without a codec or mark: UTF-8 when the file's head is valid UTF-8.
        bool detectUtf8 = false;
        bool reportTotal = true;
        QString separator;
        ScanMode mode;
        int chunkBytes = DefaultChunkBytes;
    };

    void setError(const QString &text, int id);
    void reportRead(qsizetype bytes) const;
    bool openSource(const QString &fileName, QFile &file);
    bool readSource(const QString &fileName, QByteArray &bytes);
    // Takes decoded text from the front of text (the file's text read so
    // far, less what was taken before); false fails the read, *stop ends
    // it.
    using TextTaker = std::function<bool(QString &text, bool atEnd, qint64 fileSize, bool *stop)>;
    // Reads and decodes the file chunk by chunk; false when it can not be
    // opened (error set, *opened false) or when take failed.
    bool decodeFile(const QString &fileName, const FileScan &how, const TextTaker &take, bool *opened);
    // Reads the file chunk by chunk through the scanner; false when it can
    // not be opened (error set) or after an unclosed quote (*quoteLine).
    bool scanFile(const QString &fileName, const FileScan &how, const RowHandler &onRow, int *quoteLine,
                  bool *opened);
    // The first non-empty row and up to sampleLines rows after it (-1: all)
    // that the filter takes (its key column is not looked at).
    bool scanHeader(const QString &fileName, const FileScan &how, QStringList &header, QList<QStringList> &samples,
                    int sampleLines, const RowFilter &filter);
    // Scans text; with atEnd false the text is a file's beginning so far:
    // rows are finished only where the following text can not change
    // them, and *consumed tells where the unfinished row begins.
    bool scan(const QString &text, const QString &separator, ScanMode mode, const RowHandler &onRow,
              int *quoteLine, ScanState &state, bool atEnd, qsizetype *consumed);
    bool keyColumnInRange(const QStringList &row, int rowNumber, int keyColumn);
    // False (an error reported) when the row is to be refused.
    bool fieldsFit(const QStringList &row, const QStringList &columns, bool header, const QString &fileName);
    // A warning for the first field holding a replacement character, once
    // the file's codec met bytes it could not decode; and one per file for
    // the first field of UTF-8 read through a single-byte code page.
    void checkDecoding(const QStringList &row, const QString &fileName);
    void checkUtf8AsSingleByte(const QStringList &row, const QString &fileName);
    // Notes whether a chunk of a file read through a single-byte code page
    // is UTF-8 with characters beyond ASCII; last: the file ends with it.
    void noteUtf8Bytes(const QByteArray &chunk, bool last);
    void reportIssue(bool error, int column, const QString &message);
    static bool rowTaken(int rowNumber, const RowFilter &filter);

    ErrorHandler m_onError;
    IssueHandler m_onIssue;
    // Bytes the codec could not decode, in the file read so far.
    int m_invalidChars = 0;
    // The single-byte codec the file is read with (else null), and what its
    // bytes read so far look like.
    QTextCodec *m_singleByteCodec = nullptr;
    enum class Utf8Look { Unknown, Utf8, NotUtf8, Reported };
    Utf8Look m_utf8Look = Utf8Look::Unknown;
    // The bytes of a character the last chunk's end cut.
    QByteArray m_utf8Carried;
    qsizetype m_rowOffset = -1;
    ProgressHandler m_onTotal;
    ProgressHandler m_onRead;
    QString m_errorText;
    int m_rowLine = 0;
    int m_errorId = 0;
};
