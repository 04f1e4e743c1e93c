#include "core/OV_CsvReader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStringView>
#include <QTextCodec>

namespace {

// The import's translation context: the texts were the import manager's.
QString csvReaderTr(const char *text)
{
    return QCoreApplication::translate("OV_ImportManager", text);
}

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

bool OV_CsvReader::readSource(const QString &fileName, QByteArray &bytes)
{
    if (!QFile::exists(fileName)) {
        setError(csvReaderTr("csv file \" %1 \" not found !").arg(fileName), 1);
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(fileName, 2);
        return false;
    }
    bytes = file.readAll();
    return true;
}

bool OV_CsvReader::readCsvFile(const QString &fileName, const QString &separator,
                               QMultiHash<QString, QStringList> &rows, int keyColumn,
                               QTextCodec **codec, QList<int> *emptyKeyRows,
                               int firstRow, const QSet<int> &rowsToIgnore)
{
    if (keyColumn < 0) {
        setError(csvReaderTr("csv import key column not set , file : %1").arg(fileName), 4);
        return false;
    }
    QByteArray bytes;
    if (!readSource(fileName, bytes))
        return false;

    QTextCodec *used = codec ? *codec : nullptr;
    if (!used) {
        used = QTextCodec::codecForUtfText(bytes);
        if (codec)
            *codec = used;
    }
    QString text = used->toUnicode(bytes);
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);

    if (m_onTotal)
        m_onTotal(int(bytes.size()));
    scanCsv(text, bytes.size(), separatorText(separator),
            CsvTarget{&rows, emptyKeyRows, keyColumn, firstRow, &rowsToIgnore});
    reportRead(bytes.size());
    return true;
}

void OV_CsvReader::scanCsv(const QString &text, qsizetype byteCount, const QString &separator,
                           const CsvTarget &target)
{
    const qsizetype length = text.size();
    const qsizetype step = byteCount / 4;
    qsizetype counter = 0;
    qsizetype pos = 0;
    qsizetype fieldStart = 0;
    int rowNumber = 0;
    QStringList row;

    for (;;) {
        if (++counter > step) {
            counter = 0;
            reportRead(pos);
        }
        // An empty separator would match everywhere without moving on.
        if (!separator.isEmpty() && QStringView(text).mid(pos).startsWith(separator)) {
            row << text.mid(fieldStart, pos - fieldStart);
            pos += separator.size();
            fieldStart = pos;
            continue;
        }
        if (pos >= length) {
            if (fieldStart == pos)
                break;
            const QString pending = text.mid(fieldStart);
            if (!row.isEmpty() || !pending.trimmed().isEmpty())
                row << pending;
            break;
        }
        const QChar ch = text.at(pos);
        if (ch == u'\r' || ch == u'\n') {
            row << text.mid(fieldStart, pos - fieldStart);
            ++pos;
            if (pos < length && text.at(pos) == u'\n') {
                ++pos;
                if (pos < length && text.at(pos) == u'\r')
                    ++pos;
            }
            fieldStart = pos;
            finishCsvRow(row, rowNumber, target);
            ++rowNumber;
            continue;
        }
        ++pos;
    }
    finishCsvRow(row, rowNumber, target);
}

void OV_CsvReader::finishCsvRow(QStringList &row, int rowNumber, const CsvTarget &target)
{
    if (row.isEmpty())
        return;
    if (target.keyColumn >= row.size()) {
        setError(csvReaderTr("csv import key column %1 out of range at row %2")
                     .arg(target.keyColumn + 1)
                     .arg(rowNumber + 1),
                 4);
    } else if (rowNumber >= target.firstRow && !target.rowsToIgnore->contains(rowNumber)) {
        const QString &key = row.at(target.keyColumn);
        if (key.isEmpty()) {
            if (target.emptyKeyRows)
                target.emptyKeyRows->append(rowNumber);
        } else {
            target.rows->insert(key, row);
        }
    }
    row.clear();
}
