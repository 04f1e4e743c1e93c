/*
 * Reads the raw bytes of an .xls file and collects, sheet by sheet, the cached results of formula
 * cells and the constant boolean and error cells. read() has CompoundFile rebuild the workbook
 * stream from its sectors, goes through the global records to fill a TextForm, and then runs
 * sheetCells() at the offset of each sheet. The globals must be finished first, because number
 * kinds, date system and text decoding of the sheets depend on them. Damaged input raises no error
 * here: it gives an empty list or fewer cells.
 */
#include "import/excel/OV_XlsFormulaCells.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cstring>

namespace {
namespace xlsformula {

// Chains run while the sector number is below this value, so 0xFFFFFFFF ends them as well.
constexpr quint32 endOfChain = 0xFFFFFFFE;
// Upper bound on the links followed in one chain, so that a chain that loops back on itself still
// ends.
constexpr quint32 maxSectors = 1u << 22;

// Gives 0 when the bytes lie past the end, which looks the same as a stored 0; callers check the
// record size where the difference matters.
quint16 u16(const QByteArray &b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + at) : 0;
}

quint32 u32(const QByteArray &b, qsizetype at)
{
    return at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : 0;
}

// The streams of a compound file: the sector tables and the directory.
class CompoundFile
{
public:
    explicit CompoundFile(const QByteArray &data) : m_data(data) {}

    bool open()
    {
        static const char magic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (m_data.size() < 512 || memcmp(m_data.constData(), magic, 8) != 0)
            return false;
        // Only sectors of 512 (shift 9) or 4096 bytes (shift 12) are accepted.
        const int shift = u16(m_data, 0x1E);
        if (shift != 9 && shift != 12)
            return false;
        m_sectorSize = 1 << shift;
        // The clamp keeps the shift defined and the unit above zero: 6 gives 64 bytes, 0 is raised
        // to 1 and gives 2, 40 is lowered to 12 and gives 4096.
        m_miniSectorSize = 1 << qBound(1, int(u16(m_data, 0x20)), 12);
        m_miniCutoff = u32(m_data, 0x38);
        // The sector numbers of the allocation table: 109 in the header,
        // the rest in a chain of DIFAT sectors.
        QList<quint32> fatSectors;
        const quint32 fatCount = u32(m_data, 0x2C);
        for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i)
            fatSectors.append(u32(m_data, 0x4C + 4 * i));
        quint32 difat = u32(m_data, 0x44);
        for (quint32 n = 0; difat < endOfChain && quint32(fatSectors.size()) < fatCount && n < maxSectors; ++n) {
            const qsizetype at = offset(difat);
            // The last 4 bytes of a DIFAT sector link to the next one, which leaves 127 numbers in
            // 512 bytes. A table of 300 sectors thus takes 109 from the header, 127 from the first
            // DIFAT sector and 64 from the second.
            const int perSector = m_sectorSize / 4 - 1;
            for (int i = 0; i < perSector && quint32(fatSectors.size()) < fatCount; ++i)
                fatSectors.append(u32(m_data, at + 4 * i));
            difat = u32(m_data, at + 4 * perSector);
        }
        for (quint32 sector : std::as_const(fatSectors)) {
            const qsizetype at = offset(sector);
            // A table sector outside the file fails the whole open: entries are found by position,
            // so leaving one out would shift all that follow.
            if (at < 0 || at + m_sectorSize > m_data.size())
                return false;
            for (int i = 0; i < m_sectorSize / 4; ++i)
                m_fat.append(u32(m_data, at + 4 * i));
        }
        // No size is known for the directory and the mini table, so -1 takes their chains to the
        // end.
        m_directory = chain(u32(m_data, 0x30), m_fat, false, -1);
        const QByteArray miniFat = chain(u32(m_data, 0x3C), m_fat, false, -1);
        for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4)
            m_miniFat.append(u32(miniFat, i));
        if (m_directory.size() < 128)
            return false;
        // The root entry holds the mini stream.
        m_miniStream = chain(u32(m_directory, 0x74), m_fat, false, qint64(u32(m_directory, 0x78)));
        return true;
    }

    // The stream of that name (ASCII) in the directory; empty when none.
    QByteArray stream(const char *name) const
    {
        const QString wanted = QString::fromLatin1(name);
        // Goes through the 128-byte entries in storage order, not along the directory's tree, and
        // takes the first stream entry whose name matches regardless of case.
        for (qsizetype at = 0; at + 128 <= m_directory.size(); at += 128) {
            const int nameBytes = qBound(0, int(u16(m_directory, at + 0x40)), 64);
            if (m_directory.at(at + 0x42) != 2 || nameBytes < 2)
                continue;
            // The stored length counts the terminating zero: "Book" has 10 bytes, and 10 / 2 - 1
            // gives its 4 characters.
            const QString entry = QString::fromUtf16(reinterpret_cast<const char16_t *>(m_directory.constData() + at),
                                                     nameBytes / 2 - 1);
            if (entry.compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            const quint32 start = u32(m_directory, at + 0x74);
            const qint64 size = u32(m_directory, at + 0x78);
            // Small streams live in the mini stream: with a cutoff of 4096, one of 4095 bytes is
            // read there and one of 4096 from ordinary sectors.
            return size < m_miniCutoff ? chain(start, m_miniFat, true, size) : chain(start, m_fat, false, size);
        }
        return {};
    }

private:
    // The header takes the place of one sector, so with 512-byte sectors number 0 starts at 512
    // and number 2 at 1536.
    qsizetype offset(quint32 sector) const { return qsizetype(sector + 1) * m_sectorSize; }

    // The bytes of a sector chain, cut to size when size is 0 or more.
    QByteArray chain(quint32 start, const QList<quint32> &table, bool mini, qint64 size) const
    {
        QByteArray out;
        const int unit = mini ? m_miniSectorSize : m_sectorSize;
        const QByteArray &source = mini ? m_miniStream : m_data;
        quint32 sector = start;
        for (quint32 n = 0; sector < endOfChain && n < maxSectors; ++n) {
            // Mini sectors count from the start of the mini stream, with no header in front.
            const qsizetype at = mini ? qsizetype(sector) * unit : offset(sector);
            // A sector outside the source or the table ends the chain, and the caller gets the
            // bytes gathered so far. The table test also covers the lookup of the next sector
            // below.
            if (at < 0 || at + unit > source.size() || qsizetype(sector) >= table.size())
                break;
            out.append(source.constData() + at, unit);
            // Stops before following the link, so a bad link after the last sector needed does no
            // harm.
            if (size >= 0 && out.size() >= size)
                break;
            sector = table.at(sector);
        }
        // Sectors are copied whole: 1000 bytes take two of 512, and the 24 bytes over are cut
        // here.
        if (size >= 0 && out.size() > size)
            out.truncate(qsizetype(size));
        return out;
    }

    const QByteArray &m_data;
    int m_sectorSize = 512;
    int m_miniSectorSize = 64;
    quint32 m_miniCutoff = 4096;
    QList<quint32> m_fat;
    QList<quint32> m_miniFat;
    QByteArray m_directory;
    QByteArray m_miniStream;
};

// One record of the workbook stream. data is an offset into the stream, not a pointer, and size
// leaves out the 4 header bytes.
struct Record
{
    quint16 type = 0;
    qsizetype data = 0;
    quint16 size = 0;
};

// Reads the record at at and moves at behind it. True guarantees that the whole content lies
// inside the stream, which the direct stream.at() reads elsewhere rely on; a cut record counts as
// the end and leaves at where it was.
bool nextRecord(const QByteArray &stream, qsizetype &at, Record &record)
{
    if (at + 4 > stream.size())
        return false;
    record.type = u16(stream, at);
    record.size = u16(stream, at + 2);
    record.data = at + 4;
    if (record.data + record.size > stream.size())
        return false;
    at = record.data + record.size;
    return true;
}

// How a workbook stores its texts: BIFF8 as Latin-1 or UTF-16 parts,
// BIFF5 in the code page of its CODEPAGE record.
struct TextForm
{
    bool biff8 = true;
    int codePage = 1252;
    bool date1904 = false;
    // What the number format of each XF record (by index) shows.
    QList<OV_ExcelSheet::NumberKind> xfKinds;

    QString decode8Bit(const char *data, qsizetype size) const
    {
        // A code page outside 1250 to 1258 is read as Latin-1, and so is one for which the decoder
        // is not available.
        if (biff8 || codePage < 1250 || codePage > 1258)
            return QString::fromLatin1(data, size);
        QStringDecoder decoder(QByteArray("windows-" + QByteArray::number(codePage)).constData());
        return decoder.isValid() ? decoder.decode(QByteArrayView(data, size)) : QString::fromLatin1(data, size);
    }
};

// The text of a STRING record (and its CONTINUE records): BIFF8 keeps a
// flag byte per part (8-bit or UTF-16), BIFF5 8-bit text.
QString stringRecord(const QByteArray &stream, qsizetype at, const Record &first, const TextForm &form)
{
    const int count = u16(stream, first.data);
    if (!form.biff8)
        return form.decode8Bit(stream.constData() + first.data + 2, qMin(count, first.size - 2));
    QString text;
    Record part = first;
    qsizetype pos = first.data + 2;
    qsizetype end = first.data + first.size;
    while (text.size() < count) {
        // The part is used up but characters are still due. A text of 5 may have 3 in the first
        // record and 2 in the next, each part behind its own flag byte; without a CONTINUE record
        // the shorter text is returned.
        if (pos >= end) {
            if (!nextRecord(stream, at, part) || part.type != 0x003C)
                break;
            pos = part.data;
            end = part.data + part.size;
            continue;
        }
        const bool wide = stream.at(pos++) & 0x01;
        const qsizetype left = count - text.size();
        if (wide) {
            const qsizetype units = qMin(left, (end - pos) / 2);
            text += QString::fromUtf16(reinterpret_cast<const char16_t *>(stream.constData() + pos), units);
            pos += units * 2;
        } else {
            const qsizetype chars = qMin(left, end - pos);
            text += QString::fromLatin1(stream.constData() + pos, chars);
            pos += chars;
        }
        // Bytes left over mean that the text is complete or that an odd byte remains in a UTF-16
        // part; going on would take that byte for a flag.
        if (pos < end)
            break;
    }
    return text;
}

// The code of a FORMAT record: BIFF8 a 16-bit count, a flag byte and
// Latin-1 or UTF-16 characters; BIFF5 an 8-bit count and 8-bit text.
QString formatCode(const QByteArray &stream, const Record &record, const TextForm &form)
{
    const qsizetype end = record.data + record.size;
    // This branch reads 3 bytes ahead of the text, which the caller's size test covers; the BIFF8
    // branch needs 5 and tests for them itself.
    if (!form.biff8) {
        const int count = quint8(stream.at(record.data + 2));
        return form.decode8Bit(stream.constData() + record.data + 3, qMin<qsizetype>(count, end - record.data - 3));
    }
    if (record.size < 5)
        return QString();
    const int count = u16(stream, record.data + 2);
    const qsizetype chars = record.data + 5;
    if (stream.at(record.data + 4) & 0x01)
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(stream.constData() + chars),
                                  qMin<qsizetype>(count, (end - chars) / 2));
    return QString::fromLatin1(stream.constData() + chars, qMin<qsizetype>(count, end - chars));
}

// The cells of one worksheet's substream from its BOF at offset.
OV_XlsFormulaCells::SheetCells sheetCells(const QByteArray &stream, qsizetype offset, const TextForm &form)
{
    OV_XlsFormulaCells::SheetCells cells;
    qsizetype at = offset;
    Record record;
    // The formula cell a STRING record that comes next gives its text.
    // Excel marks such results (0xFFFF); LibreOffice writes 0.0 as the
    // cached number and the text in the STRING record all the same.
    quint64 pendingString = 0;
    bool waiting = false;
    // Counts open substreams: 0x0809 opens one and 0x000A closes it. Only records at depth 1
    // belong to the sheet, so those of a nested substream are skipped, and an offset that does not
    // point to an opening record yields no cells.
    int depth = 0;
    while (nextRecord(stream, at, record)) {
        // Shared, array and table formulas may stand between the two.
        if (waiting && record.type != 0x0207 && record.type != 0x04BC && record.type != 0x0221
            && record.type != 0x0236)
            waiting = false;
        if (record.type == 0x0809) {
            ++depth;
            continue;
        }
        if (record.type == 0x000A) {
            if (--depth <= 0)
                break;
            continue;
        }
        if (depth != 1)
            continue;
        if (record.type == 0x0006 && record.size >= 20) {
            const quint32 row = u16(stream, record.data);
            const quint16 col = u16(stream, record.data + 2);
            const qsizetype result = record.data + 6;
            OV_ExcelSheet::Cell cell;
            cell.formula = true;
            pendingString = OV_XlsFormulaCells::cellKey(row, col);
            waiting = true;
            // The 8 result bytes are a double unless the top two are 0xFFFF. As a double that
            // pattern would be a NaN, so no ordinary number is mistaken for a marked result.
            if (u16(stream, result + 6) != 0xFFFF) {
                cell.type = OV_ExcelSheet::CellNumber;
                double value = 0;
                memcpy(&value, stream.constData() + result, sizeof value);
                cell.number = qFromLittleEndian(value);
                // An XF index beyond the list falls back to a plain number.
                cell.kind = form.xfKinds.value(u16(stream, record.data + 4), OV_ExcelSheet::PlainNumber);
                // Dates and times keep the serial number and also get it as text, under the
                // workbook's date system.
                if (cell.kind != OV_ExcelSheet::PlainNumber)
                    cell.text = OV_ExcelSheet::serialText(cell.number, cell.kind, form.date1904);
            } else {
                switch (quint8(stream.at(result))) {
                case 0:
                    // The text stays empty until a STRING record supplies it.
                    cell.type = OV_ExcelSheet::CellString;
                    break;
                case 1:
                    cell.type = OV_ExcelSheet::CellBoolean;
                    cell.number = stream.at(result + 2) ? 1 : 0;
                    break;
                case 2:
                    cell.type = OV_ExcelSheet::CellError;
                    cell.text = OV_XlsFormulaCells::errorText(quint8(stream.at(result + 2)));
                    break;
                default:
                    cell.type = OV_ExcelSheet::CellString;
                    break;
                }
            }
            cells.insert(OV_XlsFormulaCells::cellKey(row, col), cell);
        } else if (record.type == 0x0207 && waiting && record.size >= 2) {
            // The formula's entry was inserted before the wait could reach this point, so this
            // finds it and keeps its formula flag. Kind and number are reset because a cached 0.0
            // may have been stored as a number or date first.
            OV_ExcelSheet::Cell &cell = cells[pendingString];
            cell.type = OV_ExcelSheet::CellString;
            cell.kind = OV_ExcelSheet::PlainNumber;
            cell.number = 0;
            cell.text = stringRecord(stream, at, record, form);
            waiting = false;
        } else if (record.type == 0x0205 && record.size >= 8) {
            const quint32 row = u16(stream, record.data);
            const quint16 col = u16(stream, record.data + 2);
            OV_ExcelSheet::Cell cell;
            // One byte holds the value and the next tells errors from booleans: 0x2A with the
            // second byte set gives #N/A, 1 with it clear gives a true boolean.
            const int value = quint8(stream.at(record.data + 6));
            if (stream.at(record.data + 7)) {
                cell.type = OV_ExcelSheet::CellError;
                cell.text = OV_XlsFormulaCells::errorText(value);
            } else {
                cell.type = OV_ExcelSheet::CellBoolean;
                cell.number = value ? 1 : 0;
            }
            cells.insert(OV_XlsFormulaCells::cellKey(row, col), cell);
        }
    }
    return cells;
}

} // namespace xlsformula
} // namespace

namespace OV_XlsFormulaCells {

QString errorText(int code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        // Unknown codes still get a text, so the cell remains recognizable as an error.
        return QStringLiteral("#ERROR");
    }
}

QList<SheetCells> read(const QByteArray &file)
{
    using namespace xlsformula;
    CompoundFile compound(file);
    if (!compound.open())
        return {};
    TextForm form;
    QByteArray stream = compound.stream("Workbook");
    if (stream.isEmpty()) {
        stream = compound.stream("Book");
        // The stream name decides the text form, and this must be settled before the loop below,
        // as formatCode() depends on it. If neither stream exists, the loop ends at once and the
        // list is empty.
        form.biff8 = false;
    }
    QList<qsizetype> offsets;
    QHash<int, OV_ExcelSheet::NumberKind> formats;
    QList<int> xfFormats;
    qsizetype at = 0;
    Record record;
    // The globals: code page, date system, number formats and XF records,
    // and a BOUNDSHEET with the offset of its substream for each sheet.
    while (nextRecord(stream, at, record) && record.type != 0x000A) {
        if (record.type == 0x0042 && record.size >= 2)
            form.codePage = u16(stream, record.data);
        else if (record.type == 0x0022 && record.size >= 2)
            form.date1904 = u16(stream, record.data) == 1;
        else if (record.type == 0x041E && record.size >= 3)
            formats.insert(u16(stream, record.data), OV_ExcelSheet::formatKind(formatCode(stream, record, form)));
        else if (record.type == 0x00E0 && record.size >= 4)
            xfFormats.append(u16(stream, record.data + 2));
        else if (record.type == 0x0085 && record.size >= 6)
            offsets.append(qsizetype(u32(stream, record.data)));
    }
    // Resolved only after the loop, so the order of FORMAT and XF records does not matter. A
    // format defined in the file wins over the built-in one of the same number.
    for (int format : std::as_const(xfFormats))
        form.xfKinds.append(formats.value(format, OV_ExcelSheet::builtinFormatKind(format)));
    QList<SheetCells> sheets;
    // Each offset gives one entry, even an empty one for a bad offset, so positions in the result
    // match the order of the BOUNDSHEET records.
    for (qsizetype offset : std::as_const(offsets))
        sheets.append(sheetCells(stream, offset, form));
    return sheets;
}

} // namespace OV_XlsFormulaCells
