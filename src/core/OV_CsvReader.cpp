#include "core/OV_CsvReader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStringView>
#include <QTextCodec>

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

// Widths count characters: a pair of surrogates is one.
QStringList cutColumns(QStringView line, const QList<int> &widths)
{
    QStringList row;
    row.reserve(widths.size());
    qsizetype offset = 0; // in UTF-16 units
    for (int width : widths) {
        qsizetype end = offset;
        for (int n = 0; n < width && end < line.size(); ++n)
            end += (line.at(end).isHighSurrogate() && end + 1 < line.size()
                    && line.at(end + 1).isLowSurrogate()) ? 2 : 1;
        row << line.mid(offset, end - offset).toString().simplified();
        offset = end;
    }
    return row;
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

bool OV_CsvReader::readSource(const QString &fileName, QByteArray &bytes)
{
    if (!QFile::exists(fileName)) {
        setError(csvtok::tr("csv file \" %1 \" not found !").arg(fileName), ErrorNotFound);
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(fileName, ErrorOpen);
        return false;
    }
    bytes = file.readAll();
    return true;
}

bool OV_CsvReader::rowTaken(int rowNumber, const RowFilter &filter)
{
    return rowNumber >= filter.firstRow && !filter.rowsToIgnore.contains(rowNumber);
}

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

bool OV_CsvReader::readCsvFile(const QString &fileName, const QString &separator,
                               QMultiHash<QString, QStringList> &rows, int keyColumn,
                               QTextCodec **codec, QList<int> *emptyKeyRows,
                               int firstRow, const QSet<int> &rowsToIgnore)
{
    if (keyColumn < 0) {
        setError(csvtok::tr("csv import key column not set , file : %1").arg(fileName), ErrorKeyColumn);
        return false;
    }
    QByteArray bytes;
    if (!readSource(fileName, bytes))
        return false;

    QTextCodec *given = codec ? *codec : nullptr;
    QTextCodec *used = nullptr;
    QString text = decode(bytes, given, QTextCodec::codecForName("ISO-8859-1"), &used);
    if (codec && !given)
        *codec = used;
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);

    const RowFilter filter{keyColumn, firstRow, rowsToIgnore};
    if (m_onTotal)
        m_onTotal(int(bytes.size()));
    scan(text, bytes.size(), separatorText(separator), ScanMode{}, [&](QStringList &row, int rowNumber) {
        if (keyColumnInRange(row, rowNumber, keyColumn) && rowTaken(rowNumber, filter)) {
            const QString &key = row.at(keyColumn);
            if (key.isEmpty()) {
                if (emptyKeyRows)
                    emptyKeyRows->append(rowNumber);
            } else {
                rows.insert(key, row);
            }
        }
        return true;
    }, nullptr);
    reportRead(bytes.size());
    return true;
}

bool OV_CsvReader::readQuotedCsvFile(const QString &fileName, QList<QStringList> &rows,
                                     QTextCodec *codec, QList<int> *emptyKeyRows,
                                     const CsvOptions &options)
{
    const RowFilter &filter = options.filter;
    if (filter.keyColumn < 0) {
        setError(csvtok::tr("csv import key column not set , file : %1").arg(fileName), ErrorKeyColumn);
        return false;
    }
    QByteArray bytes;
    if (!readSource(fileName, bytes))
        return false;
    QString text = decode(bytes, codec, QTextCodec::codecForName("UTF-8"));
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);

    if (m_onTotal)
        m_onTotal(int(bytes.size()));
    int quoteLine = 0;
    const ScanMode mode{true, options.quoted, true};
    const bool closed = scan(text, bytes.size(), separatorText(options.separator), mode,
                             [&](QStringList &row, int rowNumber) {
        if (keyColumnInRange(row, rowNumber, filter.keyColumn) && rowTaken(rowNumber, filter)) {
            if (row.at(filter.keyColumn).isEmpty()) {
                if (emptyKeyRows)
                    emptyKeyRows->append(rowNumber);
            } else {
                rows.append(row);
            }
        }
        return true;
    }, &quoteLine);
    if (!closed) {
        setError(csvtok::tr("csv file %1: quote opened at line %2 is not closed").arg(fileName).arg(quoteLine),
                 ErrorUnclosedQuote);
        return false;
    }
    reportRead(bytes.size());
    return true;
}

QList<QStringList> OV_CsvReader::splitFixedLength(const QString &text, const QList<int> &widths)
{
    QList<QStringList> rows;
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        const bool last = end < 0;
        if (last)
            end = all.size();
        QStringView line = all.mid(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        rows << csvtok::cutColumns(line, widths);
        start = end + 1;
    }
    return rows;
}

bool OV_CsvReader::readFixedLengthFile(const QString &fileName, const QList<int> &widths,
                                       QList<QStringList> &rows, int keyColumn, QTextCodec **codec,
                                       int firstRow, const QSet<int> &rowsToIgnore)
{
    if (keyColumn < 0) {
        setError(csvtok::tr("csv import key column not set , file : %1").arg(fileName), ErrorKeyColumn);
        return false;
    }
    QByteArray bytes;
    if (!readSource(fileName, bytes))
        return false;
    QTextCodec *given = codec ? *codec : nullptr;
    QTextCodec *used = nullptr;
    const QString text = decode(bytes, given, QTextCodec::codecForName("ISO-8859-1"), &used);
    if (codec && !given)
        *codec = used;

    const RowFilter filter{keyColumn, firstRow, rowsToIgnore};
    const QList<QStringList> lines = splitFixedLength(text, widths);
    for (int i = 0; i < lines.size(); ++i) {
        if (rowTaken(i, filter))
            rows.append(lines.at(i));
    }
    return true;
}

bool OV_CsvReader::readCsvHeader(const QString &fileName, const QString &separator,
                                 QStringList &header, QList<QStringList> &samples, int sampleLines,
                                 QTextCodec **codec)
{
    QByteArray bytes;
    if (!readSource(fileName, bytes))
        return false;
    QTextCodec *given = codec ? *codec : nullptr;
    QTextCodec *used = nullptr;
    const QString text = decode(bytes, given, QTextCodec::codecForName("ISO-8859-1"), &used);
    if (codec && !given)
        *codec = used;

    bool haveHeader = false;
    const ScanMode mode{true, false, true};
    scan(text, bytes.size(), separatorText(separator), mode, [&](QStringList &row, int) {
        if (row.join(QString()).isEmpty())
            return true;
        if (!haveHeader) {
            header = row;
            haveHeader = true;
            return sampleLines != 0;
        }
        samples << row;
        return sampleLines < 0 || samples.size() < sampleLines;
    }, nullptr);
    return true;
}

void OV_CsvReader::scanPlain(const QString &text, const QString &separator, const RowHandler &onRow)
{
    scan(text, text.size(), separatorText(separator), ScanMode{}, onRow, nullptr);
}

bool OV_CsvReader::scanImport(const QString &text, const QString &separator, bool quoted,
                              const RowHandler &onRow, int *quoteLine)
{
    return scan(text, text.size(), separatorText(separator), ScanMode{true, quoted, true}, onRow,
                quoteLine);
}

bool OV_CsvReader::scan(const QString &text, qsizetype byteCount, const QString &separator,
                        ScanMode mode, const RowHandler &onRow, int *quoteLine)
{
    const qsizetype length = text.size();
    // Progress a few times during the scan: each time the position has
    // moved on by a quarter of the source's size.
    const qsizetype step = byteCount / 4;
    const QStringView view(text);
    const char16_t *data = view.utf16();
    const qsizetype separatorSize = separator.size();
    const char16_t separatorFirst = separatorSize > 0 ? separator.at(0).unicode() : u'\0';
    qsizetype nextReport = step + 1;
    qsizetype pos = 0;
    qsizetype fieldStart = 0;
    int rowNumber = 0;
    bool goOn = true;
    QStringList row;

    // An empty separator would match everywhere without moving on.
    auto separatorAt = [&](qsizetype at) {
        return separatorSize > 0 && at < length && data[at] == separatorFirst
               && (separatorSize == 1 || view.mid(at).startsWith(separator));
    };
    // One allocation per field: the trimmed view is copied once.
    auto cut = [&](qsizetype from, qsizetype to) {
        const QStringView field = view.mid(from, to - from);
        return (mode.trim ? field.trimmed() : field).toString();
    };
    auto finishRow = [&] {
        if (!row.isEmpty() && goOn)
            goOn = onRow(row, rowNumber);
        row.clear();
    };
    // pos is on CR or LF: moves past the whole line end.
    auto takeLineEnd = [&] {
        ++pos;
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

    while (goOn) {
        if (pos >= nextReport) {
            reportRead(pos);
            nextReport = pos + step + 1;
        }
        if (mode.quoted && pos == fieldStart && pos < length) {
            qsizetype q = pos;
            while (q < length && (data[q] == u' ' || data[q] == u'\t') && !separatorAt(q))
                ++q;
            if (q < length && data[q] == u'"') {
                QString value;
                qsizetype p = q + 1;
                for (;;) {
                    const qsizetype close = view.indexOf(u'"', p);
                    if (close < 0) {
                        if (quoteLine)
                            *quoteLine = csvtok::lineOf(text, q);
                        return false;
                    }
                    value += view.mid(p, close - p);
                    if (close + 1 < length && data[close + 1] == u'"') {
                        value += u'"';
                        p = close + 2;
                    } else {
                        p = close + 1;
                        break;
                    }
                }
                qsizetype end = p;
                while (end < length && !separatorAt(end) && !csvtok::isLineEnd(QChar(data[end])))
                    ++end;
                value += view.mid(p, end - p).trimmed();
                row << value;
                pos = end;
                if (pos >= length) {
                    fieldStart = pos;
                    break;
                }
                if (separatorAt(pos)) {
                    pos += separatorSize;
                    fieldStart = pos;
                } else {
                    takeLineEnd();
                    finishRow();
                    ++rowNumber;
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
            if (fieldStart == pos)
                break;
            const QStringView pending = view.mid(fieldStart);
            if (!row.isEmpty() || !pending.trimmed().isEmpty())
                row << (mode.trim ? pending.trimmed() : pending).toString();
            break;
        }
        if (csvtok::isLineEnd(QChar(data[pos]))) {
            row << cut(fieldStart, pos);
            takeLineEnd();
            finishRow();
            ++rowNumber;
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
    finishRow();
    return true;
}
