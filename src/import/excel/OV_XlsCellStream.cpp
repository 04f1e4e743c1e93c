/*
 * Writes and parses the byte stream that carries a workbook's cells from the reader process to the
 * import. The writing functions append tagged little-endian records to a byte array, and decode()
 * walks the same records with a bounds-checked cursor and stops at the first one that does not
 * fit. Its input comes from another process, so each count, enum value and text is checked before
 * it is used. The result is either a complete book, a book holding only a failure text, or an
 * error.
 */
#include "import/excel/OV_XlsCellStream.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cstring>

namespace {
namespace xlscellstream {

constexpr char Mark[] = "IVXLSC01";
// Leaves out the terminating zero of the Mark array, which is 9 bytes long.
constexpr qsizetype MarkBytes = 8;
// The reach of BIFF8 with room to spare: rows and columns of a sheet and
// sheets of a workbook.
constexpr quint32 MaxRow = (1u << 24) - 1;
// These limits also keep the casts to int in readCell() exact: a row written as -1 arrives as
// 4294967295 and is refused.
constexpr quint32 MaxCol = 0xFFFF;
constexpr quint32 MaxSheets = 0xFFFF;

void appendU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    appendU32(out, quint32(utf8.size()));
    out.append(utf8);
}

// A cursor over the stream that keeps m_at between 0 and the data size. The caller must start it
// inside the data, which decode() ensures by checking the mark first. After a false return the
// position may already be past a text's byte count, so parsing has to stop there.
class Reader
{
public:
    Reader(QByteArrayView data, qsizetype at) : m_data(data), m_at(at) {}

    bool atEnd() const { return m_at == m_data.size(); }

    bool u8(quint8 &value)
    {
        if (m_data.size() - m_at < 1)
            return false;
        value = quint8(m_data.at(m_at++));
        return true;
    }

    bool u32(quint32 &value)
    {
        if (m_data.size() - m_at < 4)
            return false;
        value = qFromLittleEndian<quint32>(m_data.data() + m_at);
        m_at += 4;
        return true;
    }

    bool f64(double &value)
    {
        if (m_data.size() - m_at < 8)
            return false;
        // Goes through an integer of the same width, so the byte order is settled before the bits
        // become a double.
        const quint64 bits = qFromLittleEndian<quint64>(m_data.data() + m_at);
        memcpy(&value, &bits, sizeof value);
        m_at += 8;
        return true;
    }

    // False for a cut text, one over the limit or one that is no UTF-8.
    bool text(QString &value)
    {
        quint32 bytes = 0;
        // The count is compared with the limit and the bytes left before anything is sliced, so a
        // false count can neither read past the end nor cause a huge allocation.
        if (!u32(bytes) || bytes > OV_XlsCellStream::MaxTextBytes || quint64(m_data.size() - m_at) < bytes)
            return false;
        // Stateless makes a character cut at the end of the text an error instead of holding its
        // bytes back for a next call.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        value = decoder.decode(m_data.sliced(m_at, bytes));
        m_at += bytes;
        // Valid only after the assignment above, which is what runs the conversion.
        return !decoder.hasError();
    }

private:
    QByteArrayView m_data;
    qsizetype m_at;
};

// One 'C' record into the last sheet.
OV_Result<> readCell(Reader &reader, OV_ExcelSheet &sheet)
{
    quint32 row = 0;
    quint32 col = 0;
    quint8 type = 0;
    quint8 kind = 0;
    quint8 formula = 0;
    OV_ExcelSheet::Cell cell;
    if (!reader.u32(row) || !reader.u32(col) || !reader.u8(type) || !reader.u8(kind) || !reader.u8(formula)
        || !reader.f64(cell.number) || !reader.text(cell.text))
        return OV_ResultError(QStringLiteral("a cut or damaged cell"));
    if (row > MaxRow || col > MaxCol)
        return OV_ResultError(QStringLiteral("a cell at row %1, column %2").arg(row).arg(col));
    // Checked as plain numbers, so that the casts below only produce enum values within the
    // accepted ranges.
    if (type < OV_ExcelSheet::CellNumber || type > OV_ExcelSheet::CellError || kind > OV_ExcelSheet::TimeNumber
        || formula > 1)
        return OV_ResultError(QStringLiteral("a cell of unknown type"));
    cell.type = OV_ExcelSheet::CellType(type);
    cell.kind = OV_ExcelSheet::NumberKind(kind);
    cell.formula = formula != 0;
    if (!sheet.setCell(int(row), int(col), cell))
        return OV_ResultError(QStringLiteral("a sheet with too many cells"));
    return {};
}

} // namespace xlscellstream
} // namespace

namespace OV_XlsCellStream {

QByteArray mark()
{
    return QByteArray(xlscellstream::Mark, xlscellstream::MarkBytes);
}

QByteArray begin(const QStringList &sheetNames)
{
    QByteArray out("B");
    xlscellstream::appendU32(out, quint32(sheetNames.size()));
    for (const QString &name : sheetNames)
        xlscellstream::appendText(out, name);
    return out;
}

QByteArray failure(const QString &text)
{
    QByteArray out("F");
    // 1000 UTF-16 units take at most 3000 bytes of UTF-8, well under MaxTextBytes, so decode()
    // does not refuse the text for its length.
    xlscellstream::appendText(out, text.left(1000));
    return out;
}

QByteArray end()
{
    return QByteArray("Z");
}

void appendCell(QByteArray &out, int row, int col, const OV_ExcelSheet::Cell &cell)
{
    // A cell with an empty text takes 24 bytes: 1 for the tag, 8 for row and column, 3 for type,
    // kind and formula, 8 for the number and 4 for the text's byte count.
    out.append('C');
    xlscellstream::appendU32(out, quint32(row));
    xlscellstream::appendU32(out, quint32(col));
    out.append(char(cell.type));
    out.append(char(cell.kind));
    out.append(char(cell.formula ? 1 : 0));
    quint64 bits = 0;
    memcpy(&bits, &cell.number, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    out.append(bytes, 8);
    xlscellstream::appendText(out, cell.text);
}

OV_Result<Book> decode(QByteArrayView data)
{
    using namespace xlscellstream;
    Book book;
    if (data.size() < MarkBytes || memcmp(data.data(), Mark, MarkBytes) != 0)
        return OV_ResultError(data.isEmpty() ? QStringLiteral("no output") : QStringLiteral("no output mark"));
    Reader reader(data, MarkBytes);
    quint8 tag = 0;
    quint32 count = 0;
    for (bool first = true;; first = false) {
        if (!reader.u8(tag))
            return OV_ResultError(QStringLiteral("cut off before its end"));
        // Tested before the rule on the first record, since a failure may stand right after the
        // mark. It returns a new Book, which drops the names and sheets read so far.
        if (tag == 'F') {
            QString text;
            if (!reader.text(text) || !reader.atEnd())
                return OV_ResultError(QStringLiteral("a damaged failure record"));
            Book failed;
            // The text must not stay empty, because the caller tells a failure from a good book by
            // it.
            failed.failure = text.isEmpty() ? QStringLiteral("no reason given") : text;
            return failed;
        }
        // Refuses both a first record other than 'B' and a second 'B' later on.
        if (first != (tag == 'B'))
            return OV_ResultError(QStringLiteral("no sheet list at its start"));
        switch (tag) {
        case 'B':
            if (!reader.u32(count) || count > MaxSheets)
                return OV_ResultError(QStringLiteral("a damaged sheet list"));
            // Each name takes at least its 4 count bytes, so a count larger than the data ends in
            // an error at the end of the stream.
            for (quint32 i = 0; i < count; ++i) {
                QString name;
                if (!reader.text(name))
                    return OV_ResultError(QStringLiteral("a damaged sheet name"));
                book.sheetNames.append(name);
            }
            break;
        case 'S':
            if (quint32(book.sheets.size()) >= count)
                return OV_ResultError(QStringLiteral("more sheets than names"));
            book.sheets.append(OV_ExcelSheet());
            break;
        case 'C': {
            if (book.sheets.isEmpty())
                return OV_ResultError(QStringLiteral("a cell before the first sheet"));
            const OV_Result<> cell = readCell(reader, book.sheets.last());
            if (!cell)
                return cell.error();
            break;
        }
        case 'Z':
            // Two names but a single 'S' give "1 sheets of 2" here; too many sheets were already
            // refused at their 'S'.
            if (quint32(book.sheets.size()) != count)
                return OV_ResultError(QStringLiteral("%1 sheets of %2").arg(book.sheets.size()).arg(count));
            if (!reader.atEnd())
                return OV_ResultError(QStringLiteral("bytes after its end"));
            return book;
        default:
            return OV_ResultError(QStringLiteral("an unknown record"));
        }
    }
}

} // namespace OV_XlsCellStream
