/*
 * Splits delimited and fixed-width text files into rows of fields, and quotes fields for writing
 * such lines. The row readers share one path: decodeFile picks a codec, decodes the file chunk by
 * chunk and hands the growing text to a consumer, which removes the part it has finished. For
 * delimited files that consumer is scanFile with the splitter scan, whose position is carried
 * between chunks in a ScanState; fixed-width text is cut by forEachFixedLine. Row handlers and
 * issue reports rely on member state set for the current file and row, so one object reads one
 * file at a time.
 */
#include "core/OV_CsvReader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringView>
#include <QTextCodec>

#include <algorithm>
#include <limits>

namespace {
namespace csvtok {

// The import's translation context: the texts were the import manager's.
QString tr(const char *text)
{
    return QCoreApplication::translate("OV_ImportManager", text);
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The line (from 1) of a position: CRLF, LF and a lone CR end a line.
int lineOf(const QString &text, qsizetype pos)
{
    int line = 1;
    for (qsizetype i = 0; i < pos && i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n')))
            ++line;
    }
    return line;
}

// The line ends in text[from, to), counted as lineOf counts them.
int lineEndsBetween(const QString &text, qsizetype from, qsizetype to)
{
    // The look-ahead may go past the end of the range, so a CRLF split between two neighbouring
    // ranges is counted once, in the second. finishRow needs this to add up its partial counts.
    int ends = 0;
    for (qsizetype i = from; i < to && i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n')))
            ++ends;
    }
    return ends;
}

// Where the last UTF-8 sequence of bytes begins when the bytes end before
// it is complete; else the size.
qsizetype utf8Boundary(const QByteArray &bytes)
{
    // Looks back over at most four bytes, the longest UTF-8 sequence, for the last byte that is
    // not a continuation byte (10xxxxxx). Four continuation bytes in a row cannot be the start of
    // a valid character, so they are left to the decoder.
    const qsizetype size = bytes.size();
    for (qsizetype i = size - 1; i >= 0 && i >= size - 4; --i) {
        const quint8 byte = quint8(bytes.at(i));
        if ((byte & 0xC0) == 0x80)
            continue;
        // The lead byte tells the length of its sequence. With bytes ending in E2 82, E2 asks for
        // three and only two are there, so its index is returned; with E2 82 AC the size is
        // returned.
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return size - i < length ? i : size;
    }
    return size;
}

// Code pages of one byte per character, whose text can be UTF-8 misread.
bool isSingleByte(const QTextCodec *codec)
{
    // The comparison is case-sensitive and made on the codec's own name, not on the name the user
    // typed. The second prefix covers windows-1250 to windows-1258.
    const QByteArray name = codec->name();
    return name.startsWith("ISO-8859-") || name.startsWith("windows-125");
}

bool hasNonAscii(const QByteArray &bytes)
{
    return std::any_of(bytes.cbegin(), bytes.cend(), [](char byte) { return quint8(byte) >= 0x80; });
}

// Widths count characters: a pair of surrogates is one.
// rest (when given) receives the text past the last column.
QStringList cutColumns(QStringView line, const QList<int> &widths, QStringView *rest = nullptr)
{
    // The row gets one entry for each width, even when the line is too short: widths 3, 2, 4 on
    // "abcd" give "abc", "d" and an empty field.
    QStringList row;
    row.reserve(widths.size());
    qsizetype offset = 0; // in UTF-16 units
    for (int width : widths) {
        qsizetype end = offset;
        for (int n = 0; n < width && end < line.size(); ++n)
            end += (line.at(end).isHighSurrogate() && end + 1 < line.size()
                    && line.at(end + 1).isLowSurrogate()) ? 2 : 1;
        // simplified() also reduces runs of blanks inside the value to one space, unlike the
        // trimming of delimited fields.
        row << line.mid(offset, end - offset).toString().simplified();
        offset = end;
    }
    if (rest)
        *rest = line.mid(offset);
    return row;
}

// Each line of text (LF; a CR before it dropped) cut into its columns.
template<typename OnLine>
void forEachFixedLine(QStringView all, const QList<int> &widths, OnLine onLine)
{
    // A final LF starts no further line, while an empty line in the middle gives a row of empty
    // fields. onLine returns false to end the walk early.
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0)
            end = all.size();
        QStringView line = all.mid(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        QStringView rest;
        QStringList row = cutColumns(line, widths, &rest);
        if (!onLine(row, rest))
            return;
        start = end + 1;
    }
}

} // namespace csvtok
} // namespace

void OV_CsvReader::setProgressHandlers(const ProgressHandler &total, const ProgressHandler &read)
{
    m_onTotal = total;
    m_onRead = read;
}

void OV_CsvReader::setError(const QString &text, int id)
{
    // The members are set before the handler runs, so they already hold the new error when it is
    // called. A later error replaces an earlier one.
    m_errorText = text;
    m_errorId = id;
    if (m_onError)
        m_onError(text, id);
}

void OV_CsvReader::reportRead(qsizetype bytes) const
{
    if (m_onRead)
        m_onRead(int(bytes));
}

// Accepts the separator as a user may have typed it: a backslash followed by "t" means a tab, and
// a backslash before "|" is dropped. Other texts, also of several characters, are used as they
// are.
QString OV_CsvReader::separatorText(const QString &separator)
{
    if (separator == QLatin1String("\t") || separator == QLatin1String("\\t"))
        return QStringLiteral("\t");
    if (separator == QLatin1String("\\|"))
        return QStringLiteral("|");
    return separator;
}

QTextCodec *OV_CsvReader::codecForCodePage(const QString &codePage)
{
    // A null result means that no code page was given or that Qt has no codec of that name; the
    // readers then choose by byte-order mark or fallback.
    const QString name = codePage.trimmed();
    if (name.isEmpty())
        return nullptr;
    if (name.compare(QLatin1String("ANSI"), Qt::CaseInsensitive) == 0)
        return QTextCodec::codecForName("windows-1252");
    return QTextCodec::codecForName(name.toLatin1());
}

QString OV_CsvReader::decode(const QByteArray &bytes, QTextCodec *codec, QTextCodec *fallback,
                             QTextCodec **used)
{
    // A byte-order mark wins over the codec asked for. Without one, codec or fallback must be
    // non-null, since the result is used at once.
    QTextCodec *c = QTextCodec::codecForUtfText(bytes, nullptr);
    if (!c)
        c = codec ? codec : fallback;
    if (used)
        *used = c;
    QString text = c->toUnicode(bytes);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

QTextCodec *OV_CsvReader::codecOfText(const QByteArray &head, QTextCodec *otherwise)
{
    // Valid UTF-8 without a byte-order mark is taken for UTF-8, which includes pure ASCII; a
    // single invalid sequence in the head selects the other codec. "ä" as the lone byte E4 before
    // a letter is such a sequence.
    if (QTextCodec *marked = QTextCodec::codecForUtfText(head, nullptr))
        return marked;
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state;
    utf8->toUnicode(head.constData(), int(head.size()), &state);
    // A character cut off at the end of the head does not count.
    return state.invalidChars == 0 ? utf8 : otherwise;
}

// A missing file and one that cannot be opened get different error ids, so callers can tell them
// apart.
bool OV_CsvReader::openSource(const QString &fileName, QFile &file)
{
    if (!QFile::exists(fileName)) {
        setError(csvtok::tr("csv file \" %1 \" not found !").arg(fileName), ErrorNotFound);
        return false;
    }
    file.setFileName(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(fileName, ErrorOpen);
        return false;
    }
    return true;
}

bool OV_CsvReader::readSource(const QString &fileName, QByteArray &bytes)
{
    QFile file;
    if (!openSource(fileName, file))
        return false;
    bytes = file.readAll();
    return true;
}

// Feeds take with text that grows by each decoded chunk; take removes what it has dealt with, and
// the rest is still there on its next call. False means either that the file did not open or that
// take gave up, and *opened tells which. Setting *stop ends the reading early but counts as
// success.
bool OV_CsvReader::decodeFile(const QString &fileName, const FileScan &how, const TextTaker &take, bool *opened)
{
    QFile file;
    m_invalidChars = 0;
    *opened = openSource(fileName, file);
    if (!*opened)
        return false;
    const qint64 size = file.size();
    if (m_onTotal && how.reportTotal)
        m_onTotal(int(size));
    // A byte-order mark decides over the codec.
    QTextCodec *codec = QTextCodec::codecForUtfText(file.peek(4), nullptr);
    // peek leaves the file position alone, so the bytes examined here are read again below.
    // Detection runs only when neither a byte-order mark nor the caller has settled the codec.
    if (!codec && !how.codec && how.detectUtf8)
        codec = codecOfText(file.peek(DetectBytes), how.fallback);
    if (!codec)
        codec = how.codec ? how.codec : how.fallback;
    if (how.used)
        *how.used = codec;
    // A null m_singleByteCodec switches off the search for UTF-8 misread as a code page; the
    // search starts afresh for each file.
    m_singleByteCodec = csvtok::isSingleByte(codec) ? codec : nullptr;
    m_utf8Look = Utf8Look::Unknown;
    m_utf8Carried.clear();

    // At least one byte is read at a time, or the loop would make no progress.
    const qint64 chunkBytes = qMax(1, how.chunkBytes);
    // The UTF-8 decoder drops the character after a sequence that a
    // chunk's end cut and the next chunk shows invalid: chunks of UTF-8 end
    // before an unfinished sequence, whose bytes begin the next chunk, and
    // each is decoded on its own.
    const bool utf8 = codec->mibEnum() == 106;
    QTextCodec::ConverterState decoding;
    QByteArray carried;
    QString text;
    bool started = false;
    bool atEnd = false;
    bool stop = false;
    while (!atEnd && !stop) {
        // Bytes held back from the previous chunk come first, so a character split by the chunk
        // size is decoded in one piece.
        QByteArray chunk = carried + file.read(chunkBytes);
        carried.clear();
        // An empty file still goes through the loop once, so take gets its call with atEnd set.
        atEnd = chunk.isEmpty() || file.atEnd();
        if (utf8 && !atEnd) {
            carried = chunk.mid(csvtok::utf8Boundary(chunk));
            chunk.chop(carried.size());
        }
        // The fresh state keeps one chunk's leftovers out of the next. IgnoreHeader stops the
        // decoder from dropping a U+FEFF at the start of every chunk; only the one at the file's
        // beginning is removed, further down. Other codecs keep their state across chunks.
        if (utf8)
            decoding = QTextCodec::ConverterState(QTextCodec::IgnoreHeader);
        // The bytes are judged before take sees their text, so checkUtf8AsSingleByte already knows
        // the verdict when the rows arrive.
        noteUtf8Bytes(chunk, atEnd);
        QString decoded = codec->toUnicode(chunk.constData(), int(chunk.size()), &decoding);
        // A character cut off by the end of the file (or, in UTF-8, by bytes
        // that do not go on with it), as a whole-file decoding gives it.
        if ((atEnd || utf8) && decoding.remainingChars > 0) {
            decoded += QChar(QChar::ReplacementCharacter);
            ++decoding.invalidChars;
        }
        // The state's counter is cleared after it is added; codecs that keep their state would
        // otherwise have earlier errors counted again with each chunk.
        m_invalidChars += decoding.invalidChars;
        decoding.invalidChars = 0;
        if (!started && !decoded.isEmpty()) {
            started = true;
            if (decoded.startsWith(QChar(0xfeff)))
                decoded.remove(0, 1);
        }
        // The first NUL ends the text and the reading: "a;b" NUL "c" is read as "a;b". Setting
        // atEnd makes take finish the last row.
        if (how.stopAtNul) {
            const qsizetype nul = decoded.indexOf(QChar(u'\0'));
            if (nul >= 0) {
                decoded.truncate(nul);
                atEnd = true;
            }
        }
        text += decoded;
        if (!take(text, atEnd, size, &stop))
            return false;
    }
    return true;
}

// Runs scan over a file that need not fit into memory as a whole. False means that the file did
// not open, told by *opened, or that a quote was never closed, whose line is then in *quoteLine.
bool OV_CsvReader::scanFile(const QString &fileName, const FileScan &how, const RowHandler &onRow,
                            int *quoteLine, bool *opened)
{
    ScanState state;
    return decodeFile(fileName, how, [&](QString &text, bool atEnd, qint64 size, bool *stop) {
        // True on the first call only, since nextReport is at least 1 afterwards. A size of 1000
        // gives a step of 250 and a first report at position 251.
        if (state.base == 0 && state.nextReport == 0) {
            state.step = size / 4;
            state.nextReport = state.step + 1;
        }
        qsizetype consumed = 0;
        if (!scan(text, how.separator, how.mode, onRow, quoteLine, state, atEnd, &consumed))
            return false;
        *stop = state.stopped;
        if (!atEnd && consumed > 0) {
            // The line ends must be counted before the text holding them is removed. base and
            // linesBefore keep later offsets and line numbers relative to the file, not to the
            // remaining text.
            state.linesBefore += csvtok::lineOf(text, consumed) - 1;
            text.remove(0, consumed);
            state.base += consumed;
        }
        return true;
    }, opened);
}

// Row numbers count from 0 over all rows of the file, so skipped rows do not shift the numbers in
// rowsToIgnore. With firstRow 1 the row numbered 0 is left out.
bool OV_CsvReader::rowTaken(int rowNumber, const RowFilter &filter)
{
    return rowNumber >= filter.firstRow && !filter.rowsToIgnore.contains(rowNumber);
}

// keyColumn must not be negative, which the callers check first. A short row sets the error but
// does not stop the scan; the callers pass over that row and go on. The message counts column and
// row from 1.
bool OV_CsvReader::keyColumnInRange(const QStringList &row, int rowNumber, int keyColumn)
{
    if (keyColumn < row.size())
        return true;
    setError(csvtok::tr("csv import key column %1 out of range at row %2")
                 .arg(keyColumn + 1)
                 .arg(rowNumber + 1),
             ErrorKeyColumn);
    return false;
}

// Line and offset come from members set for the current row, so this belongs inside a row handler;
// called elsewhere it would name the last row read.
void OV_CsvReader::reportIssue(bool error, int column, const QString &message)
{
    if (!m_onIssue)
        return;
    RowIssue issue;
    issue.error = error;
    issue.line = m_rowLine;
    issue.column = column;
    issue.offset = m_rowOffset;
    issue.message = message;
    m_onIssue(issue);
}

// Returns whether the row may be imported. An empty column list turns the check off. Too many
// fields reject the row only when the columns come from the file's own header; with the mapping's
// columns they give a warning, as do too few fields.
bool OV_CsvReader::fieldsFit(const QStringList &row, const QStringList &columns, bool header,
                             const QString &fileName)
{
    const qsizetype expected = columns.size();
    if (expected == 0)
        return true;
    const QString file = QFileInfo(fileName).fileName();
    if (row.size() > expected) {
        // Finds the first surplus field that holds a value. With three columns, "a;b;c;;x" stops
        // at index 4 and reports column 5, while "a;b;c;;" runs to the end and passes.
        qsizetype extra = expected;
        while (extra < row.size() && row.at(extra).isEmpty())
            ++extra;
        // Empty fields past the last column (a separator at the line's end)
        // lose nothing.
        if (extra == row.size())
            return true;
        if (header) {
            reportIssue(true, int(extra + 1),
                        csvtok::tr("%1, line %2, column %3: the row has %4 fields, the header %5 (a separator "
                                   "inside an unquoted text?); the row is not imported")
                            .arg(file)
                            .arg(m_rowLine)
                            .arg(extra + 1)
                            .arg(row.size())
                            .arg(expected));
            return false;
        }
        reportIssue(false, int(extra + 1),
                    csvtok::tr("Warning: %1, line %2, column %3: the value \"%4\" lies beyond the %5 columns of "
                               "the mapping and is not imported")
                        .arg(file)
                        .arg(m_rowLine)
                        .arg(extra + 1)
                        .arg(row.at(extra))
                        .arg(expected));
        return true;
    }
    if (row.size() < expected) {
        QStringList missing;
        // With four columns and a row of two fields, columns 3 and 4 are listed, by number where
        // they have no name, and the issue points to column 3.
        for (qsizetype c = row.size(); c < expected; ++c)
            missing << (columns.at(c).isEmpty() ? csvtok::tr("column %1").arg(c + 1) : columns.at(c));
        reportIssue(false, int(row.size() + 1),
                    csvtok::tr("Warning: %1, line %2: the row has %3 of %4 fields; missing: %5")
                        .arg(file)
                        .arg(m_rowLine)
                        .arg(row.size())
                        .arg(expected)
                        .arg(missing.join(QStringLiteral(", "))));
    }
    return true;
}

// Keeps a running verdict on whether a file read with a single-byte codec is really UTF-8. NotUtf8
// and Reported are final; Utf8 can still turn into NotUtf8 when a later chunk holds invalid bytes.
void OV_CsvReader::noteUtf8Bytes(const QByteArray &chunk, bool last)
{
    if (!m_singleByteCodec || m_utf8Look == Utf8Look::NotUtf8 || m_utf8Look == Utf8Look::Reported)
        return;
    // A character cut by the chunk's end is judged with the next chunk.
    QByteArray bytes = m_utf8Carried.isEmpty() ? chunk : m_utf8Carried + chunk;
    m_utf8Carried.clear();
    // In the last chunk nothing is held back, so a sequence cut off by the file's end counts as
    // invalid.
    if (!last) {
        m_utf8Carried = bytes.mid(csvtok::utf8Boundary(bytes));
        bytes.chop(m_utf8Carried.size());
    }
    // Pure ASCII reads the same either way and leaves the verdict as it was.
    if (!csvtok::hasNonAscii(bytes))
        return;
    m_utf8Look = bytes.isValidUtf8() ? Utf8Look::Utf8 : Utf8Look::NotUtf8;
}

// Warns once per file, at the first field that shows the misreading. The codec pointer is set
// here, because the verdict Utf8 is reached only with a single-byte codec.
void OV_CsvReader::checkUtf8AsSingleByte(const QStringList &row, const QString &fileName)
{
    if (m_utf8Look != Utf8Look::Utf8)
        return;
    for (qsizetype c = 0; c < row.size(); ++c) {
        // Encoding the field again gives back the bytes of the file: "Ã¤" becomes C3 A4, which is
        // valid UTF-8 for "ä".
        const QByteArray bytes = m_singleByteCodec->fromUnicode(row.at(c));
        if (!csvtok::hasNonAscii(bytes) || !bytes.isValidUtf8())
            continue;
        reportIssue(false, int(c + 1),
                    csvtok::tr("Warning: %1, line %2, column %3: the file looks like UTF-8 read as %4: \"%5\" "
                               "would be \"%6\"; set the entry's code page to \"UTF-8\"")
                        .arg(QFileInfo(fileName).fileName())
                        .arg(m_rowLine)
                        .arg(c + 1)
                        .arg(QString::fromLatin1(m_singleByteCodec->name()), row.at(c),
                             QString::fromUtf8(bytes)));
        m_utf8Look = Utf8Look::Reported;
        return;
    }
}

void OV_CsvReader::checkDecoding(const QStringList &row, const QString &fileName)
{
    checkUtf8AsSingleByte(row, fileName);
    // The count covers the file so far. While it is 0, a replacement character in a field came
    // from the file itself and is not reported, and the search through the fields is saved.
    if (m_invalidChars == 0)
        return;
    for (qsizetype c = 0; c < row.size(); ++c) {
        if (!row.at(c).contains(QChar(QChar::ReplacementCharacter)))
            continue;
        reportIssue(false, int(c + 1),
                    csvtok::tr("Warning: %1, line %2, column %3: bytes not valid in the file's encoding, read as "
                               "\"%4\"")
                        .arg(QFileInfo(fileName).fileName())
                        .arg(m_rowLine)
                        .arg(c + 1)
                        .arg(row.at(c)));
        // One warning per row is enough; further damaged fields of the row are not listed.
        return;
    }
}

// Collects the rows by key. A non-null *codec is used unless a byte-order mark overrules it; a
// null one is replaced by the codec the file was read with, so the caller can reuse it. Rows
// without a key are left out and their numbers, from 0, go to emptyKeyRows.
bool OV_CsvReader::readCsvFile(const QString &fileName, const QString &separator,
                               QMultiHash<QString, QStringList> &rows, int keyColumn,
                               QTextCodec **codec, QList<int> *emptyKeyRows,
                               int firstRow, const QSet<int> &rowsToIgnore)
{
    if (keyColumn < 0) {
        setError(csvtok::tr("csv import key column not set , file : %1").arg(fileName), ErrorKeyColumn);
        return false;
    }
    FileScan how;
    how.codec = codec ? *codec : nullptr;
    how.fallback = QTextCodec::codecForName("ISO-8859-1");
    QTextCodec *used = nullptr;
    how.used = &used;
    how.stopAtNul = true;
    how.separator = separatorText(separator);
    const RowFilter filter{keyColumn, firstRow, rowsToIgnore};
    bool opened = false;
    scanFile(fileName, how, [&](QStringList &row, int rowNumber) {
        if (keyColumnInRange(row, rowNumber, keyColumn) && rowTaken(rowNumber, filter)) {
            const QString &key = row.at(keyColumn);
            if (key.isEmpty()) {
                if (emptyKeyRows)
                    emptyKeyRows->append(rowNumber);
            } else {
                // Rows with the same key are all kept, as the hash is a multi-hash.
                rows.insert(key, row);
            }
        }
        return true;
    }, nullptr, &opened);
    if (!opened)
        return false;
    if (codec && !how.codec)
        *codec = used;
    // The reports during the scan come about every quarter and count characters; this last one
    // gives the size in bytes, matching the total announced at the start.
    reportRead(QFileInfo(fileName).size());
    return true;
}

bool OV_CsvReader::readQuotedCsvFile(const QString &fileName, QList<QStringList> &rows,
                                     QTextCodec *codec, QList<int> *emptyKeyRows,
                                     const CsvOptions &options)
{
    return readQuotedCsvRows(fileName, codec, emptyKeyRows, options, [&rows](QStringList &row, int) {
        // The row belongs to the scanner, which clears it after the handler returns, so moving the
        // contents out is allowed.
        rows.append(std::move(row));
        return true;
    });
}

// Hands on rows one by one instead of collecting them. Rows before an unclosed quote have already
// reached onRow when the method returns false, so a caller that needs all or nothing must discard
// them itself.
bool OV_CsvReader::readQuotedCsvRows(const QString &fileName, QTextCodec *codec, QList<int> *emptyKeyRows,
                                     const CsvOptions &options, const RowHandler &onRow)
{
    const RowFilter &filter = options.filter;
    if (filter.keyColumn < 0) {
        setError(csvtok::tr("csv import key column not set , file : %1").arg(fileName), ErrorKeyColumn);
        return false;
    }
    FileScan how;
    how.codec = codec;
    how.fallback = QTextCodec::codecForName("UTF-8");
    how.stopAtNul = true;
    how.separator = separatorText(options.separator);
    how.mode = ScanMode{true, options.quoted, true};
    how.chunkBytes = options.chunkBytes;
    int quoteLine = 0;
    int taken = 0;
    bool opened = false;
    QStringList header;
    // Row 0 serves as the header only if the filter skips it as data; otherwise the field counts
    // are checked against the names in the options.
    const bool withHeader = options.checkFieldCounts && filter.firstRow > 0;
    // A reference to header itself, not a copy: header is still empty here and is filled when row
    // 0 arrives.
    const QStringList &columns = withHeader ? header : options.columnNames;
    const bool closed = scanFile(fileName, how, [&](QStringList &row, int rowNumber) {
        if (withHeader && rowNumber == 0)
            header = row;
        if (keyColumnInRange(row, rowNumber, filter.keyColumn) && rowTaken(rowNumber, filter)) {
            if (row.at(filter.keyColumn).isEmpty()) {
                if (emptyKeyRows)
                    emptyKeyRows->append(rowNumber);
            } else if (!options.checkFieldCounts || fieldsFit(row, columns, withHeader, fileName)) {
                checkDecoding(row, fileName);
                // onRow gets the running number of the rows handed on, without gaps, not the row's
                // number in the file.
                return onRow(row, taken++);
            }
        }
        return true;
    }, &quoteLine, &opened);
    if (!opened)
        return false;
    if (!closed) {
        setError(csvtok::tr("csv file %1: quote opened at line %2 is not closed").arg(fileName).arg(quoteLine),
                 ErrorUnclosedQuote);
        return false;
    }
    reportRead(QFileInfo(fileName).size());
    return true;
}

// The counterpart of the quoted branch of scan: a value with a semicolon, quote or line break is
// enclosed in quotes and its own quotes are doubled. The value a"b;c is written as "a""b;c".
QString OV_CsvReader::quotedField(const QString &value)
{
    const bool quoted = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('"'))
                        || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
    if (!quoted)
        return value;
    QString text = value;
    text.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The output is fixed to semicolons, UTF-8 and CRLF. An empty list still writes a line end.
void OV_CsvReader::appendQuotedLine(const QStringList &values, QByteArray &out)
{
    bool first = true;
    for (const QString &value : values) {
        if (!first)
            out.append(';');
        first = false;
        out.append(quotedField(value).toUtf8());
    }
    out.append("\r\n");
}

QList<QStringList> OV_CsvReader::splitFixedLength(const QString &text, const QList<int> &widths)
{
    QList<QStringList> rows;
    csvtok::forEachFixedLine(text, widths, [&rows](QStringList &row, QStringView) {
        rows << row;
        return true;
    });
    return rows;
}

bool OV_CsvReader::readFixedLengthFile(const QString &fileName, const QList<int> &widths,
                                       QList<QStringList> &rows, int keyColumn, QTextCodec **codec,
                                       int firstRow, const QSet<int> &rowsToIgnore)
{
    return readFixedLengthRows(fileName, widths, keyColumn, codec, RowFilter{keyColumn, firstRow, rowsToIgnore},
                               DefaultChunkBytes, [&rows](QStringList &row, int) {
        rows.append(std::move(row));
        return true;
    });
}

// keyColumn is only checked for being set; rows whose key field is empty are handed on. Unlike the
// delimited readers, only an LF ends a line here, so a lone CR stays in the text.
bool OV_CsvReader::readFixedLengthRows(const QString &fileName, const QList<int> &widths, int keyColumn,
                                       QTextCodec **codec, const RowFilter &filter, int chunkBytes,
                                       const RowHandler &onRow)
{
    if (keyColumn < 0) {
        setError(csvtok::tr("csv import key column not set , file : %1").arg(fileName), ErrorKeyColumn);
        return false;
    }
    FileScan how;
    how.codec = codec ? *codec : nullptr;
    how.fallback = QTextCodec::codecForName("ISO-8859-1");
    QTextCodec *used = nullptr;
    how.used = &used;
    how.reportTotal = false;
    how.chunkBytes = chunkBytes;
    int lineNumber = 0;
    int taken = 0;
    bool opened = false;
    decodeFile(fileName, how, [&](QString &text, bool atEnd, qint64, bool *stop) {
        // Whole lines only, until the end.
        const qsizetype end = atEnd ? text.size() : text.lastIndexOf(u'\n') + 1;
        // No complete line yet: the text is kept and grows with the next chunk.
        if (end <= 0)
            return true;
        csvtok::forEachFixedLine(QStringView(text).left(end), widths, [&](QStringList &line, QStringView rest) {
            // Skipped lines are counted too, since both the filter and the messages need the
            // position in the file. The counter starts at 1 for messages, the filter at 0.
            m_rowLine = ++lineNumber;
            if (!rowTaken(lineNumber - 1, filter))
                return true;
            checkDecoding(line, fileName);
            // Text past the last column is not imported.
            if (!rest.trimmed().isEmpty())
                reportIssue(false, int(widths.size() + 1),
                            csvtok::tr("Warning: %1, line %2: the text \"%3\" past the last column is not imported")
                                .arg(QFileInfo(fileName).fileName())
                                .arg(m_rowLine)
                                .arg(rest.trimmed().toString()));
            if (!onRow(line, taken++)) {
                *stop = true;
                return false;
            }
            return true;
        });
        // The line views point into text, so it may be shortened only after the walk over them is
        // over.
        text.remove(0, end);
        return true;
    }, &opened);
    if (!opened)
        return false;
    if (codec && !how.codec)
        *codec = used;
    return true;
}

// The first non-empty row as header and the next sampleLines rows (-1: all)
// the filter takes as samples; an unclosed quote ends the rows, those before
// it stay. False when the file did not open.
bool OV_CsvReader::scanHeader(const QString &fileName, const FileScan &how, QStringList &header,
                              QList<QStringList> &samples, int sampleLines, const RowFilter &filter)
{
    bool haveHeader = false;
    bool opened = false;
    scanFile(fileName, how, [&](QStringList &row, int rowNumber) {
        // Rows made up only of separators count as empty as well, both before the header and among
        // the samples.
        if (row.join(QString()).isEmpty())
            return true;
        if (!haveHeader) {
            header = row;
            haveHeader = true;
            // Returning false ends the scan, so with sampleLines 0 nothing is read beyond the
            // header.
            return sampleLines != 0;
        }
        // The filter applies to the samples alone; the header is the first non-empty row even when
        // its number is filtered out.
        if (!rowTaken(rowNumber, filter))
            return true;
        samples << row;
        return sampleLines < 0 || samples.size() < sampleLines;
    }, nullptr, &opened);
    return opened;
}

// Guesses the encoding for an import: UTF-8 if the head is valid as such, else windows-1252.
// readQuotedCsvRows makes no such guess and falls back to UTF-8, so the codec returned in used has
// to be passed on for both to read the file alike.
bool OV_CsvReader::readImportHeader(const QString &fileName, const CsvOptions &options, QStringList &header,
                                    QList<QStringList> &samples, int sampleLines, QTextCodec *codec,
                                    QTextCodec **used)
{
    FileScan how;
    how.codec = codec;
    how.fallback = QTextCodec::codecForName("windows-1252");
    how.detectUtf8 = true;
    how.used = used;
    how.stopAtNul = true;
    how.reportTotal = false;
    how.separator = separatorText(options.separator);
    how.mode = ScanMode{true, options.quoted, true};
    how.chunkBytes = options.chunkBytes;
    return scanHeader(fileName, how, header, samples, sampleLines, options.filter);
}

bool OV_CsvReader::readCsvHeader(const QString &fileName, const QString &separator,
                                 QStringList &header, QList<QStringList> &samples, int sampleLines,
                                 QTextCodec **codec)
{
    FileScan how;
    how.codec = codec ? *codec : nullptr;
    how.fallback = QTextCodec::codecForName("ISO-8859-1");
    QTextCodec *used = nullptr;
    how.used = &used;
    how.reportTotal = false;
    how.separator = separatorText(separator);
    how.mode = ScanMode{true, false, true};
    if (!scanHeader(fileName, how, header, samples, sampleLines, RowFilter{}))
        return false;
    if (codec && !how.codec)
        *codec = used;
    return true;
}

// Works on a text that is complete in memory, hence atEnd is true and no row is left waiting.
void OV_CsvReader::scanPlain(const QString &text, const QString &separator, const RowHandler &onRow,
                             LineEnds lineEnds)
{
    ScanState state;
    state.step = text.size() / 4;
    state.nextReport = state.step + 1;
    qsizetype consumed = 0;
    ScanMode mode;
    mode.lineFeedEnds = lineEnds == LineEnds::LineFeed;
    scan(text, separatorText(separator), mode, onRow, nullptr, state, true, &consumed);
}

// False means a quote was not closed; *quoteLine then holds the line where it opens, counted from
// 1.
bool OV_CsvReader::scanImport(const QString &text, const QString &separator, bool quoted,
                              const RowHandler &onRow, int *quoteLine)
{
    ScanState state;
    state.step = text.size() / 4;
    state.nextReport = state.step + 1;
    qsizetype consumed = 0;
    return scan(text, separatorText(separator), ScanMode{true, quoted, true}, onRow, quoteLine, state,
                true, &consumed);
}

// Splits text into rows, starting at a row's beginning. When the text runs out inside a row and
// atEnd is false, that row is dropped unreported, *consumed is set to its start, and the next call
// reads it again with more text behind it. For "a;b\r\nc;" the row a, b is reported and *consumed
// is 5. Only a quote still open at the end gives false.
bool OV_CsvReader::scan(const QString &text, const QString &separator, ScanMode mode,
                        const RowHandler &onRow, int *quoteLine, ScanState &state, bool atEnd,
                        qsizetype *consumed)
{
    const qsizetype length = text.size();
    const QStringView view(text);
    const char16_t *data = view.utf16();
    const qsizetype separatorSize = separator.size();
    const char16_t separatorFirst = separatorSize > 0 ? separator.at(0).unicode() : u'\0';
    // Progress positions are counted from the file's beginning.
    const qsizetype noReport = std::numeric_limits<qsizetype>::max() / 2;
    // Texts too short for a step of at least 1 get no reports from here; the limit is then out of
    // reach.
    auto reportLimit = [&] { return state.step > 0 ? state.nextReport - state.base : noReport; };
    qsizetype nextReport = reportLimit();
    qsizetype pos = 0;
    qsizetype fieldStart = 0;
    // Where the row being read began; the text before it is done with.
    qsizetype rowStart = 0;
    bool goOn = !state.stopped;
    QStringList row;
    *consumed = 0;

    // An empty separator would match everywhere without moving on.
    auto separatorAt = [&](qsizetype at) {
        // The first character is compared before the longer test, as this runs for almost every
        // position.
        return separatorSize > 0 && at < length && data[at] == separatorFirst
               && (separatorSize == 1 || view.mid(at).startsWith(separator));
    };
    // One allocation per field: the trimmed view is copied once.
    auto cut = [&](qsizetype from, qsizetype to) {
        const QStringView field = view.mid(from, to - from);
        return (mode.trim ? field.trimmed() : field).toString();
    };
    // Lines counted up to a row's start, for rowLine().
    qsizetype linesCountedTo = 0;
    int rowLineInText = 1;
    auto finishRow = [&] {
        // Only the stretch since the last row is counted, which keeps the work proportional to the
        // text. Line ends inside quoted fields count too, so m_rowLine can run ahead of the row
        // number.
        rowLineInText += csvtok::lineEndsBetween(text, linesCountedTo, rowStart);
        linesCountedTo = std::max(linesCountedTo, rowStart);
        m_rowLine = state.linesBefore + rowLineInText;
        m_rowOffset = state.base + rowStart;
        // The row is empty only when the text ended right after a line end; no row is reported
        // then. A blank line in between does give a row with one empty field.
        if (!row.isEmpty() && goOn)
            goOn = onRow(row, state.rowNumber);
        row.clear();
    };
    // The row read so far waits for more text.
    auto unfinished = [&] {
        *consumed = rowStart;
        state.stopped = !goOn;
        return true;
    };
    // pos is on CR or LF: moves past the whole line end.
    auto takeLineEnd = [&] {
        // The unquoted branch lets a CR get here only if an LF follows, so two characters can be
        // skipped.
        if (mode.lineFeedEnds) {
            pos += data[pos] == u'\r' ? 2 : 1;
            fieldStart = pos;
            return;
        }
        ++pos;
        // Up to three characters form one line end. In import mode LF LF is a single end and hides
        // a blank line, while CR LF CR LF is two ends with an empty row between them. Otherwise CR
        // LF CR is taken as one end and the LF after it as another.
        const char16_t second = mode.importLineEnds ? u'\r' : u'\n';
        const char16_t third = mode.importLineEnds ? u'\n' : u'\r';
        if (pos < length && data[pos] == second) {
            ++pos;
            if (pos < length && data[pos] == third)
                ++pos;
        } else if (mode.importLineEnds && pos < length && data[pos] == third) {
            ++pos;
        }
        fieldStart = pos;
    };
    // A line end is whole once the two characters after its first are in.
    auto lineEndWhole = [&] { return atEnd || pos + 2 < length; };
    // The order matters: finishRow still needs the old rowStart and row number, so both move on
    // only after it.
    auto endRow = [&] {
        takeLineEnd();
        finishRow();
        ++state.rowNumber;
        rowStart = pos;
    };

    while (goOn) {
        if (pos >= nextReport) {
            reportRead(state.base + pos);
            state.nextReport = state.base + pos + state.step + 1;
            nextReport = reportLimit();
        }
        // A quote opens a quoted field only at the field's beginning, after optional blanks; in
        // ab"c it is plain text. The blank skipping stops at a separator, so a tab or space used
        // as separator is not swallowed.
        if (mode.quoted && pos == fieldStart && pos < length) {
            qsizetype q = pos;
            while (q < length && (data[q] == u' ' || data[q] == u'\t') && !separatorAt(q))
                ++q;
            if (q < length && data[q] == u'"') {
                QString value;
                qsizetype p = q + 1;
                for (;;) {
                    const qsizetype close = view.indexOf(u'"', p);
                    // A quote at the very end of a chunk may be the first of a doubled pair, so
                    // the decision waits for more text.
                    if (close < 0 || (!atEnd && close + 1 >= length)) {
                        if (!atEnd)
                            return unfinished();
                        if (quoteLine)
                            *quoteLine = state.linesBefore + csvtok::lineOf(text, q);
                        return false;
                    }
                    value += view.mid(p, close - p);
                    // A doubled quote stands for one: "a""b" gives a"b. Separators and line breaks
                    // before the closing quote are part of the value.
                    if (close + 1 < length && data[close + 1] == u'"') {
                        value += u'"';
                        p = close + 2;
                    } else {
                        p = close + 1;
                        break;
                    }
                }
                // Text between the closing quote and the next separator or line end is trimmed and
                // appended: "ab" x becomes abx. The quoted part itself is not trimmed.
                qsizetype end = p;
                while (end < length && !separatorAt(end) && !csvtok::isLineEnd(QChar(data[end])))
                    ++end;
                pos = end;
                if (pos >= length && !atEnd)
                    return unfinished();
                value += view.mid(p, end - p).trimmed();
                row << value;
                if (pos >= length) {
                    fieldStart = pos;
                    break;
                }
                if (separatorAt(pos)) {
                    pos += separatorSize;
                    fieldStart = pos;
                } else {
                    if (!lineEndWhole())
                        return unfinished();
                    endRow();
                }
                continue;
            }
        }
        if (separatorAt(pos)) {
            row << cut(fieldStart, pos);
            pos += separatorSize;
            fieldStart = pos;
            continue;
        }
        if (pos >= length) {
            if (!atEnd)
                return unfinished();
            // A separator at the very end of the text adds no empty field, but one before a line
            // end does: "a;" gives one field, "a;" with an LF gives two.
            if (fieldStart == pos)
                break;
            const QStringView pending = view.mid(fieldStart);
            // A last line of blanks only makes no row, unless lines end by LF alone.
            if (!row.isEmpty() || mode.lineFeedEnds || !pending.trimmed().isEmpty())
                row << (mode.trim ? pending.trimmed() : pending).toString();
            break;
        }
        if (csvtok::isLineEnd(QChar(data[pos]))) {
            // A CR at the end of a chunk cannot be judged yet, as the LF may come with the next
            // one.
            if (mode.lineFeedEnds && data[pos] == u'\r' && !(pos + 1 < length && data[pos + 1] == u'\n')) {
                if (pos + 1 >= length && !atEnd)
                    return unfinished();
                // A CR not before an LF is text of the field.
                ++pos;
                continue;
            }
            // Ending the row too early would leave the rest of the line end to the next chunk,
            // where it would count as a further, empty row.
            if (!lineEndWhole())
                return unfinished();
            row << cut(fieldStart, pos);
            endRow();
            continue;
        }
        // Up to the next character that may start a separator or end the
        // line (or the next progress report).
        ++pos;
        const qsizetype limit = qMin(length, nextReport);
        while (pos < limit) {
            const char16_t c = data[pos];
            if (c == u'\r' || c == u'\n' || (separatorSize > 0 && c == separatorFirst))
                break;
            ++pos;
        }
    }
    // Reached only at the end of the text or after onRow has stopped the scan; it reports a last
    // row that has no line end.
    finishRow();
    *consumed = length;
    state.stopped = !goOn;
    return true;
}
