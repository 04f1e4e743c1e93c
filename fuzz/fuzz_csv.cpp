// libFuzzer target: feeds arbitrary bytes to the CSV and fixed-length
// scanners (plain and quoted, one- and two-character separators), and as a
// file to the import reader with its field-count checks.

#include "core/OV_CsvReader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextCodec>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app);
    return 0;
}

namespace {

// Every row the scanners hand out must hold at least one field.
bool checkRow(QStringList &row, int rowNumber)
{
    if (row.isEmpty() || rowNumber < 0)
        std::abort();
    return true;
}

// What one import read of a file gives: the rows handed out and the
// issues reported, each as a text.
struct ImportRead
{
    bool ok = false;
    QList<QStringList> rows;
    QStringList issues;
};

ImportRead readImport(const QString &path, const OV_CsvReader::CsvOptions &options, QTextCodec *codec)
{
    ImportRead read;
    OV_CsvReader reader;
    reader.setIssueHandler([&](const OV_CsvReader::RowIssue &issue) {
        // Every issue names its line and, for a field, a column from 1.
        if (issue.line < 1 || issue.column < 0 || issue.message.isEmpty())
            std::abort();
        read.issues << QStringLiteral("%1|%2|%3|%4").arg(issue.error).arg(issue.line).arg(issue.column).arg(issue.message);
    });
    read.ok = reader.readQuotedCsvRows(path, codec, nullptr, options, [&](QStringList &row, int number) {
        if (row.isEmpty() || number != read.rows.size() || reader.rowLine() < 1)
            std::abort();
        read.rows << row;
        return true;
    });
    return read;
}

// Bytes that are not UTF-8 may give another number of replacement
// characters when a chunk's end falls among them: runs count as one.
QStringList collapsed(QStringList texts)
{
    static const QRegularExpression runs(QStringLiteral("\uFFFD+"));
    for (QString &text : texts)
        text.replace(runs, QString(QChar(QChar::ReplacementCharacter)));
    return texts;
}

// The field counts of the import reader: against the header, a row handed
// out holds no value past the header's last field; against the mapping's
// columns, every row is handed out. Reading in chunks of 7 bytes gives the
// rows and issues of a read in one chunk.
void checkFieldCounts(const QByteArray &bytes)
{
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return;
    static QTextCodec *const utf8 = QTextCodec::codecForName("UTF-8");
    for (const bool quoted : {true, false}) {
        OV_CsvReader::CsvOptions options;
        options.separator = QStringLiteral(";");
        options.quoted = quoted;
        options.checkFieldCounts = true;
        options.filter.firstRow = 1;
        // The header as the reader sees it: the file's first row.
        QString text = OV_CsvReader::decode(bytes, utf8, utf8);
        if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0)
            text.truncate(nul);
        QStringList header;
        OV_CsvReader().scanImport(text, options.separator, quoted, [&](QStringList &row, int number) {
            if (number == 0)
                header = row;
            return false;
        });
        const ImportRead whole = readImport(file.fileName(), options, utf8);
        for (const QStringList &row : whole.rows) {
            for (qsizetype i = header.size(); !header.isEmpty() && i < row.size(); ++i) {
                if (!row.at(i).isEmpty())
                    std::abort();
            }
        }
        options.chunkBytes = 7;
        const ImportRead chunked = readImport(file.fileName(), options, utf8);
        if (chunked.ok != whole.ok || chunked.rows.size() != whole.rows.size()
            || collapsed(chunked.issues) != collapsed(whole.issues))
            std::abort();
        for (qsizetype i = 0; i < whole.rows.size(); ++i) {
            if (collapsed(chunked.rows.at(i)) != collapsed(whole.rows.at(i)))
                std::abort();
        }

        options.filter.firstRow = 0;
        options.columnNames = QStringList{QStringLiteral("EAN"), QString(), QStringLiteral("Preis")};
        options.chunkBytes = OV_CsvReader::DefaultChunkBytes;
        const ImportRead mapped = readImport(file.fileName(), options, utf8);
        for (const QString &issue : mapped.issues) {
            if (issue.startsWith(QLatin1String("true|")))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static QTextCodec *const utf8 = QTextCodec::codecForName("UTF-8");
    static QTextCodec *const cp1252 = QTextCodec::codecForName("windows-1252");
    const QString texts[] = {OV_CsvReader::decode(bytes, utf8, utf8), OV_CsvReader::decode(bytes, cp1252, cp1252)};
    OV_CsvReader reader;
    for (const QString &text : texts) {
        reader.scanPlain(text, QStringLiteral(";"), checkRow);
        for (const QString &separator : {QStringLiteral(";"), QStringLiteral("||"), QStringLiteral("\\t")}) {
            int line = 0;
            if (!reader.scanImport(text, separator, true, checkRow, &line) && line < 1)
                std::abort();
            reader.scanImport(text, separator, false, checkRow);
        }
        const QList<QStringList> rows = OV_CsvReader::splitFixedLength(text, {1, 3, 0, -1, 13});
        for (const QStringList &row : rows) {
            if (row.size() != 5)
                std::abort();
        }
    }
    checkFieldCounts(bytes);
    return 0;
}
