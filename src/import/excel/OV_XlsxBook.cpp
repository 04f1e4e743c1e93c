/*
 * Opens a zip-packed workbook from disk or from memory and turns one worksheet at a time into
 * cells of an OV_ExcelSheet. Both load paths start with reset(), then read the workbook part for
 * sheet names and part names and the styles part for number kinds; getSheet() joins these with the
 * shared strings, read on its first call. A PartReader pulls unpacked blocks into the XML parser
 * on demand, so a loop runs over next() until atEnd() and asks failed() afterwards.
 */
#include "import/excel/OV_XlsxBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

namespace {
namespace xlsxbook {

// One zip part parsed while it is unpacked.
class PartReader
{
public:
    PartReader(struct zip *archive, const QString &name)
    {
        m_file = zip_fopen(archive, name.toUtf8().constData(), 0);
    }
    ~PartReader()
    {
        if (m_file)
            zip_fclose(m_file);
    }
    // A copy would close the same zip entry twice.
    PartReader(const PartReader &) = delete;
    PartReader &operator=(const PartReader &) = delete;

    bool isOpen() const { return m_file != nullptr; }
    bool tooLarge() const { return m_tooLarge; }

    // Running out of input is an error the parser recovers from when addData() brings more, so the
    // first call, on an empty parser, already ends up in feed(). Once feed() has nothing left, the
    // Invalid token goes out and ends the caller's loop.
    QXmlStreamReader::TokenType next()
    {
        for (;;) {
            const QXmlStreamReader::TokenType type = m_xml.readNext();
            if (type == QXmlStreamReader::Invalid
                && m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && feed())
                continue;
            return type;
        }
    }
    QXmlStreamReader &xml() { return m_xml; }
    // A part that breaks off early is caught here too: the premature end stays set as the parser's
    // error once feed() gives up.
    bool failed() const { return m_tooLarge || m_readError || m_xml.hasError(); }
    QString errorText() const
    {
        // The reader's own causes come first, since after them the parser would just report a
        // premature end.
        if (m_tooLarge)
            return QStringLiteral("part too large");
        if (m_readError)
            return QStringLiteral("cannot unpack");
        return m_xml.errorString();
    }

private:
    bool feed()
    {
        if (!m_file || m_done)
            return false;
        char buffer[65536];
        const zip_int64_t n = zip_fread(m_file, buffer, sizeof buffer);
        if (n < 0) {
            m_readError = true;
            m_done = true;
            return false;
        }
        if (n == 0) {
            m_done = true;
            return false;
        }
        // The limit counts unpacked bytes, which can be far more than the archive's own size, and
        // is checked before the block reaches the parser. Exactly MaxPartBytes still passes.
        m_total += n;
        if (m_total > OV_ExcelBook::MaxPartBytes) {
            m_tooLarge = true;
            m_done = true;
            return false;
        }
        m_xml.addData(QByteArray(buffer, int(n)));
        return true;
    }

    zip_file_t *m_file = nullptr;
    QXmlStreamReader m_xml;
    qint64 m_total = 0;
    bool m_done = false;
    bool m_tooLarge = false;
    bool m_readError = false;
};

bool isStart(PartReader &part, QXmlStreamReader::TokenType type, QLatin1String name)
{
    return type == QXmlStreamReader::StartElement && part.xml().name() == name;
}

bool isEnd(PartReader &part, QXmlStreamReader::TokenType type, QLatin1String name)
{
    return type == QXmlStreamReader::EndElement && part.xml().name() == name;
}

bool atEnd(QXmlStreamReader::TokenType type)
{
    return type == QXmlStreamReader::EndDocument || type == QXmlStreamReader::Invalid;
}

// "AB12" -> column 27 (from 0); -1 when there are no letters.
int columnOf(QStringView ref)
{
    // Letters are the digits 1 to 26 of a number without a zero: A gives 1, B makes it 1 * 26 + 2
    // = 28, and the 1 taken off at the end gives 27.
    int col = 0;
    int letters = 0;
    for (QChar c : ref) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            col = col * 26 + (u - u'A' + 1);
        else if (u >= u'a' && u <= u'z')
            col = col * 26 + (u - u'a' + 1);
        else
            break;
        if (++letters > 3)
            return -1;
    }
    return letters ? col - 1 : -1;
}

} // namespace xlsxbook
} // namespace

OV_XlsxBook::~OV_XlsxBook()
{
    release();
}

void OV_XlsxBook::release()
{
    // zip_discard closes without writing anything back. The null pointer lets release() run again
    // and tells getSheet() that no workbook is open.
    if (m_zip)
        zip_discard(m_zip);
    m_zip = nullptr;
}

void OV_XlsxBook::reset()
{
    // The archive goes first: after loadData() it still reads from m_data, which is cleared next.
    release();
    m_data.clear();
    m_sheetNames.clear();
    m_hiddenSheets.clear();
    m_sheetParts.clear();
    m_sharedStrings.clear();
    m_sharedStringsRead = false;
    m_styleKinds.clear();
    m_date1904 = false;
    m_error.clear();
}

bool OV_XlsxBook::loadData(const QByteArray &bytes)
{
    reset();
    if (bytes.size() > MaxFileBytes)
        return fail(QStringLiteral("workbook too large"));
    m_data = bytes;
    zip_error_t error;
    zip_error_init(&error);
    // The source gets the pointer without a copy and, by the 0, without ownership, so m_data must
    // keep these bytes unchanged until release().
    zip_source_t *source = zip_source_buffer_create(m_data.constData(), zip_uint64_t(m_data.size()), 0, &error);
    if (source)
        m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!m_zip) {
        // zip_open_from_source takes over the source only when it succeeds; after a failure it is
        // still ours to free.
        if (source)
            zip_source_free(source);
        const QString message = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return fail(QStringLiteral("not an .xlsx workbook: %1").arg(message));
    }
    zip_error_fini(&error);
    return readWorkbook() && readStyles();
}

bool OV_XlsxBook::load(const QString &fileName)
{
    reset();
    const QFileInfo info(fileName);
    if (!info.isFile())
        return fail(QStringLiteral("file not found: %1").arg(fileName));
    if (info.size() > MaxFileBytes)
        return fail(QStringLiteral("file too large: %1").arg(fileName));
    int error = 0;
    m_zip = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
    if (!m_zip)
        return fail(QStringLiteral("%1 is not an .xlsx workbook (zip error %2)").arg(fileName).arg(error));
    return readWorkbook() && readStyles();
}

// Fills the sheet names, part names and hidden list together. The relations must be read first, as
// a sheet element names its part only through a relationship id.
bool OV_XlsxBook::readWorkbook()
{
    // Relationship id -> part name.
    QHash<QString, QString> targets;
    {
        xlsxbook::PartReader rels(m_zip, QStringLiteral("xl/_rels/workbook.xml.rels"));
        if (!rels.isOpen())
            return fail(QStringLiteral("workbook relations missing"));
        for (auto t = rels.next(); !xlsxbook::atEnd(t); t = rels.next()) {
            if (!xlsxbook::isStart(rels, t, QLatin1String("Relationship")))
                continue;
            const QXmlStreamAttributes a = rels.xml().attributes();
            QString target = a.value(QLatin1String("Target")).toString();
            // Targets are relative to xl/ unless they start at the root, while the zip lookup
            // needs the plain entry name: "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml"
            // both become "xl/worksheets/sheet1.xml". cleanPath resolves any "../" in between.
            target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
            targets.insert(a.value(QLatin1String("Id")).toString(), QDir::cleanPath(target));
        }
        if (rels.failed())
            return fail(QStringLiteral("workbook relations: %1").arg(rels.errorText()));
    }
    xlsxbook::PartReader book(m_zip, QStringLiteral("xl/workbook.xml"));
    if (!book.isOpen())
        return fail(QStringLiteral("workbook part missing"));
    for (auto t = book.next(); !xlsxbook::atEnd(t); t = book.next()) {
        if (xlsxbook::isStart(book, t, QLatin1String("workbookPr"))) {
            const QStringView v = book.xml().attributes().value(QLatin1String("date1904"));
            m_date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (xlsxbook::isStart(book, t, QLatin1String("sheet"))) {
            const QXmlStreamAttributes a = book.xml().attributes();
            QString rid;
            // The id attribute carries a namespace prefix the document is free to choose, so it is
            // matched by its local name. The local name of sheetId differs and does not get in the
            // way.
            for (const QXmlStreamAttribute &attr : a) {
                if (attr.name() == QLatin1String("id"))
                    rid = attr.value().toString();
            }
            const QStringView state = a.value(QLatin1String("state"));
            if (state == QLatin1String("hidden") || state == QLatin1String("veryHidden"))
                m_hiddenSheets << int(m_sheetNames.size());
            m_sheetNames << a.value(QLatin1String("name")).toString();
            // Appended even when the id is unknown, then as an empty string: an index must mean
            // the same sheet in m_sheetNames and m_sheetParts.
            m_sheetParts << targets.value(rid);
        }
    }
    if (book.failed())
        return fail(QStringLiteral("workbook: %1").arg(book.errorText()));
    return true;
}

bool OV_XlsxBook::readStyles()
{
    xlsxbook::PartReader styles(m_zip, QStringLiteral("xl/styles.xml"));
    if (!styles.isOpen())
        return true; // every number plain
    QHash<int, OV_ExcelSheet::NumberKind> custom;
    // cellStyleXfs holds xf elements too. Counting those would shift m_styleKinds, whose positions
    // must match the s attribute of cells, an index into cellXfs.
    bool inCellXfs = false;
    for (auto t = styles.next(); !xlsxbook::atEnd(t); t = styles.next()) {
        if (xlsxbook::isStart(styles, t, QLatin1String("numFmt"))) {
            const QXmlStreamAttributes a = styles.xml().attributes();
            custom.insert(a.value(QLatin1String("numFmtId")).toInt(),
                          OV_ExcelSheet::formatKind(a.value(QLatin1String("formatCode")).toString()));
        } else if (xlsxbook::isStart(styles, t, QLatin1String("cellXfs"))) {
            inCellXfs = true;
        } else if (xlsxbook::isEnd(styles, t, QLatin1String("cellXfs"))) {
            inCellXfs = false;
        } else if (inCellXfs && xlsxbook::isStart(styles, t, QLatin1String("xf"))) {
            const int id = styles.xml().attributes().value(QLatin1String("numFmtId")).toInt();
            // A format code from the file wins over the built-in meaning of the same id. The
            // lookup happens as the xf is met, so it relies on numFmt elements coming before
            // cellXfs.
            m_styleKinds << custom.value(id, OV_ExcelSheet::builtinFormatKind(id));
        }
    }
    if (styles.failed())
        return fail(QStringLiteral("styles: %1").arg(styles.errorText()));
    return true;
}

bool OV_XlsxBook::readSharedStrings()
{
    m_sharedStringsRead = true;
    xlsxbook::PartReader part(m_zip, QStringLiteral("xl/sharedStrings.xml"));
    if (!part.isOpen())
        return true;
    QString current;
    bool inText = false;
    int phonetic = 0;
    for (auto t = part.next(); !xlsxbook::atEnd(t); t = part.next()) {
        if (t == QXmlStreamReader::Characters) {
            // The text of one string may come in pieces, for instance from several formatting
            // runs: "Hel" and "lo" are joined to "Hello". Phonetic hints in rPh have t elements of
            // their own and stay out.
            if (inText && !phonetic)
                current += part.xml().text();
        } else if (xlsxbook::isStart(part, t, QLatin1String("t"))) {
            inText = true;
        } else if (xlsxbook::isEnd(part, t, QLatin1String("t"))) {
            inText = false;
        } else if (xlsxbook::isStart(part, t, QLatin1String("rPh"))) {
            ++phonetic;
        } else if (xlsxbook::isEnd(part, t, QLatin1String("rPh"))) {
            --phonetic;
        } else if (xlsxbook::isEnd(part, t, QLatin1String("si"))) {
            if (m_sharedStrings.size() >= OV_ExcelSheet::MaxCells)
                return fail(QStringLiteral("too many shared strings"));
            // An empty si is stored too, because cells refer to strings by position.
            m_sharedStrings << current;
            current.clear();
        }
    }
    if (part.failed())
        return fail(QStringLiteral("shared strings: %1").arg(part.errorText()));
    return true;
}

bool OV_XlsxBook::getSheet(int index, OV_ExcelSheet &sheet)
{
    sheet.clear();
    m_error.clear();
    // A bad index or a closed workbook returns false with the error text just cleared.
    if (!m_zip || index < 0 || index >= m_sheetParts.size())
        return false;
    if (!m_sharedStringsRead && !readSharedStrings())
        return false;
    xlsxbook::PartReader part(m_zip, m_sheetParts.at(index));
    if (!part.isOpen())
        return fail(QStringLiteral("worksheet part missing: %1").arg(m_sheetParts.at(index)));

    // Both counters start one before the first position, as r attributes are optional: an element
    // without one follows its predecessor.
    int row = -1;
    int col = -1;
    QString type;
    int style = 0;
    QString value;
    QString inlineText;
    bool formula = false;
    bool inValue = false;
    bool inInline = false;
    int phonetic = 0;
    for (auto t = part.next(); !xlsxbook::atEnd(t); t = part.next()) {
        QXmlStreamReader &xml = part.xml();
        if (t == QXmlStreamReader::Characters) {
            if (inValue)
                value += xml.text();
            else if (inInline && !phonetic)
                inlineText += xml.text();
            continue;
        }
        if (t == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            if (name == QLatin1String("row")) {
                const QStringView r = xml.attributes().value(QLatin1String("r"));
                bool ok = false;
                const int number = r.toInt(&ok);
                // r counts from 1: "5" gives row 4, and a following row without r gives 5.
                // Resetting col puts a first cell without a reference into column 0.
                row = ok && number > 0 ? number - 1 : row + 1;
                col = -1;
            } else if (name == QLatin1String("c")) {
                const QXmlStreamAttributes a = xml.attributes();
                const int c = xlsxbook::columnOf(a.value(QLatin1String("r")));
                col = c >= 0 ? c : col + 1;
                type = a.value(QLatin1String("t")).toString();
                style = a.value(QLatin1String("s")).toInt();
                // A cell may lack v, is or f, so whatever the previous cell left has to go.
                value.clear();
                inlineText.clear();
                formula = false;
            } else if (name == QLatin1String("v")) {
                inValue = true;
            } else if (name == QLatin1String("f")) {
                formula = true;
            } else if (name == QLatin1String("is")) {
                inInline = true;
            } else if (name == QLatin1String("rPh")) {
                ++phonetic;
            }
            continue;
        }
        if (t != QXmlStreamReader::EndElement)
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("v")) {
            inValue = false;
        } else if (name == QLatin1String("is")) {
            inInline = false;
        } else if (name == QLatin1String("rPh")) {
            --phonetic;
        } else if (name == QLatin1String("c")) {
            OV_ExcelSheet::Cell cell;
            cell.formula = formula;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int i = value.trimmed().toInt(&ok);
                // An index that is no number or lies outside the table leaves the cell as
                // constructed.
                if (ok && i >= 0 && i < m_sharedStrings.size()) {
                    cell.type = OV_ExcelSheet::CellString;
                    cell.text = m_sharedStrings.at(i);
                }
            } else if (type == QLatin1String("str")) {
                cell.type = OV_ExcelSheet::CellString;
                cell.text = value;
            } else if (type == QLatin1String("inlineStr")) {
                cell.type = OV_ExcelSheet::CellString;
                cell.text = inlineText.isEmpty() ? value : inlineText;
            } else if (type == QLatin1String("b")) {
                cell.type = OV_ExcelSheet::CellBoolean;
                cell.number = value.trimmed() == QLatin1String("1") ? 1 : 0;
            } else if (type == QLatin1String("e")) {
                cell.type = OV_ExcelSheet::CellError;
                cell.text = value.trimmed();
            } else if (type == QLatin1String("d")) {
                const QDateTime dt = QDateTime::fromString(value.trimmed(), Qt::ISODate);
                if (dt.isValid()) {
                    cell.type = OV_ExcelSheet::CellNumber;
                    // Midnight counts as no time of day, so such a cell becomes a plain date. The
                    // text is made straight from the ISO value; no serial number is computed for
                    // cell.number.
                    const bool timed = dt.time() != QTime(0, 0);
                    cell.kind = timed ? OV_ExcelSheet::DateTimeNumber : OV_ExcelSheet::DateNumber;
                    cell.text = dt.toString(timed ? QStringLiteral("dd.MM.yyyy hh:mm:ss")
                                                  : QStringLiteral("dd.MM.yyyy"));
                }
            } else if (!value.trimmed().isEmpty()) {
                bool ok = false;
                cell.number = value.trimmed().toDouble(&ok);
                if (ok) {
                    cell.type = OV_ExcelSheet::CellNumber;
                    // Dates arrive here as ordinary serial numbers, and only the style tells them
                    // apart. A style index outside m_styleKinds, or a workbook without a styles
                    // part, means PlainNumber and no text.
                    cell.kind = m_styleKinds.value(style, OV_ExcelSheet::PlainNumber);
                    if (cell.kind != OV_ExcelSheet::PlainNumber)
                        cell.text = OV_ExcelSheet::serialText(cell.number, cell.kind, m_date1904);
                }
            }
            if (!sheet.setCell(row, col, cell))
                return fail(QStringLiteral("worksheet %1 has too many cells").arg(index));
        }
    }
    // A broken part shows up only now, so the sheet can already hold cells when this returns
    // false.
    if (part.failed())
        return fail(QStringLiteral("worksheet %1: %2").arg(index).arg(part.errorText()));
    return true;
}
