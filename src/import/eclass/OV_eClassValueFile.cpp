/*
 * Turns ECLASS value lines into CSV bytes, compares and translates the column headings, takes
 * property codes out of IRDIs and reads database rows by key. The Column enum ties the parts
 * together: it gives the order of the heading texts and so the order of the fields in the heading
 * line. saveCsv goes through csvContent, which goes through headings and heading. The functions
 * keep no state between calls; a failed write or read comes back in the OV_Result.
 */
#include "import/eclass/OV_eClassValueFile.h"

#include "core/FileHelpers.h"
#include "core/OV_CsvReader.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {
namespace eclassvaluefile {

// Keys one read binds at most.
constexpr int keyChunk = 1000;

// In the order of Column, as heading uses the column as the index. A new column needs its text at
// the same position here. The macro only marks the texts for translation; heading translates them
// at run time.
const char *const headingTexts[OV_eClassValueFile::ColumnCount] = {
    QT_TRANSLATE_NOOP("MainWindow", "System"),         QT_TRANSLATE_NOOP("MainWindow", "Group Id"),
    QT_TRANSLATE_NOOP("MainWindow", "Classification name"), QT_TRANSLATE_NOOP("MainWindow", "Attribute Id"),
    QT_TRANSLATE_NOOP("MainWindow", "Attribute name"), QT_TRANSLATE_NOOP("MainWindow", "Unit"),
    QT_TRANSLATE_NOOP("MainWindow", "DataType"),       QT_TRANSLATE_NOOP("MainWindow", "GTIN"),
    QT_TRANSLATE_NOOP("MainWindow", "Sprache"),        QT_TRANSLATE_NOOP("MainWindow", "Value")};

} // namespace eclassvaluefile
} // namespace

QString OV_eClassValueFile::heading(Column column)
{
    // ColumnCount itself is no column and gives an empty text too.
    if (column < 0 || column >= ColumnCount)
        return QString();
    return QCoreApplication::translate("MainWindow", eclassvaluefile::headingTexts[column]);
}

QStringList OV_eClassValueFile::headings()
{
    QStringList out;
    for (int column = 0; column < ColumnCount; ++column)
        out << heading(Column(column));
    return out;
}

QString OV_eClassValueFile::headingKey(const QString &text)
{
    QString key;
    for (const QChar c : text) {
        if (c == QChar(0xFEFF) || c.isSpace() || c == QLatin1Char('_') || c == QLatin1Char('-'))
            continue;
        key += c.toLower();
    }
    return key;
}

QByteArray OV_eClassValueFile::csvContent(const QList<QStringList> &lines)
{
    // The three bytes are the UTF-8 byte-order mark. They come before the heading line, so the
    // first heading carries them when a reader does not strip them; headingKey skips the mark for
    // that reason.
    QByteArray out("\xEF\xBB\xBF");
    OV_CsvReader::appendQuotedLine(headings(), out);
    for (const QStringList &line : lines)
        OV_CsvReader::appendQuotedLine(line, out);
    return out;
}

OV_Result<> OV_eClassValueFile::saveCsv(const QString &fileName, const QList<QStringList> &lines)
{
    return saveFileContent(fileName, csvContent(lines));
}

QString OV_eClassValueFile::propertyCode(const QString &irdi)
{
    // Compiled once, on the first call. The pattern is case-sensitive and not anchored, so it
    // finds a code anywhere in the text.
    static const QRegularExpression pattern(QStringLiteral("[A-Z]{3}[0-9]{3}"));
    if (irdi.isEmpty())
        return QString();
    const QRegularExpressionMatch match = pattern.match(irdi);
    return match.hasMatch() ? match.captured(0) : QString();
}

QString OV_eClassValueFile::attributeCode(const QString &attributeId)
{
    // Only a text with "#" is searched for a code. One without it comes back unchanged, even when
    // it holds more than the code.
    if (!attributeId.contains(QLatin1Char('#')))
        return attributeId;
    const QString code = propertyCode(attributeId);
    // An IRDI without a code keeps its full text, so a non-empty id never becomes empty.
    return code.isEmpty() ? attributeId : code;
}

bool OV_eClassValueFile::isEclassSystem(const QString &system)
{
    return system.startsWith(QLatin1String("ECLASS"), Qt::CaseInsensitive)
           || system.startsWith(QLatin1String("ECL@SS"), Qt::CaseInsensitive);
}

OV_Result<> OV_eClassValueFile::readByKeys(Orvelo_DB_Object<OrveloItem> *table, const QString &column,
                                           const QList<QUuid> &keys, const std::function<void(const OrveloItem &)> &take)
{
    // With 2500 keys this makes three reads, of 1000, 1000 and 500 keys; no keys means no read and
    // success.
    for (qsizetype first = 0; first < keys.size(); first += eclassvaluefile::keyChunk) {
        QVariantList chunk;
        for (const QUuid &key : keys.mid(first, eclassvaluefile::keyChunk))
            chunk.append(key);
        QList<OrveloItem> rows;
        // The error text is tested as well, so a read that returns true but left an error counts
        // as failed.
        if (!table->selectByValues(rows, {{column, chunk}}, int(chunk.size()), -1) || !table->lastError().isEmpty()) {
            return OV_ResultError(QCoreApplication::translate("OV_eClassImport", "The table %1 could not be read: %2")
                                      .arg(table->tableName(), table->lastError()),
                                  table->lastErrorDetail());
        }
        // Rows are handed over chunk by chunk: when a later chunk fails, take has already seen the
        // rows of the earlier ones.
        for (const OrveloItem &row : std::as_const(rows))
            take(row);
    }
    return {};
}
