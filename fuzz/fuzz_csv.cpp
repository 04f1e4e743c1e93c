// libFuzzer target: feeds arbitrary bytes to the CSV and fixed-length
// scanners (plain and quoted, one- and two-character separators).

#include "core/OV_CsvReader.h"

#include <QByteArray>
#include <QCoreApplication>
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
    return 0;
}
