/*
 * Opens a workbook with freexl and copies one worksheet at a time into an OV_ExcelSheet. load()
 * comes first: it opens the freexl handle, reads the file a second time for the formula records
 * and stores the sheet names, whose positions are the indexes getSheet() takes. getSheet() then
 * lays two sources over each other, first freexl's cells and after them the formula cells. A
 * failing step leaves its text in m_error through fail().
 */
#include "OV_XlsFreexlBook.h"

#include "import/excel/OV_ExcelBook.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <freexl.h>

namespace {
namespace xlsbook {

// freexl gives dates as "YYYY-MM-DD" and date-times as
// "YYYY-MM-DD HH:MM:SS".
QString dateText(const char *text, bool withTime)
{
    // With "2024-03-05 14:30:00" and withTime the result is "05.03.2024 14:30:00"; "2024-03-05"
    // without it gives "05.03.2024". Text that does not parse is returned unchanged, so the cell
    // still shows what freexl delivered.
    const QString iso = QString::fromUtf8(text);
    if (withTime) {
        const QDateTime dt = QDateTime::fromString(iso, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : iso;
    }
    const QDate date = QDate::fromString(iso, Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : iso;
}

} // namespace xlsbook
} // namespace

OV_XlsFreexlBook::~OV_XlsFreexlBook()
{
    release();
}

// Called by the destructor, at the start of load() and after a failed open. Setting the handle to
// null keeps a second call from closing it twice and makes getSheet() refuse to read.
void OV_XlsFreexlBook::release()
{
    if (m_handle)
        freexl_close(m_handle);
    m_handle = nullptr;
    m_formulaCells.clear();
}

bool OV_XlsFreexlBook::load(const QString &fileName)
{
    release();
    m_sheetNames.clear();
    const QFileInfo info(fileName);
    // A folder fails here too, with the same message as a missing file.
    if (!info.isFile())
        return fail(QStringLiteral("file not found: %1").arg(fileName));
    // The limit is tested before freexl opens the file and before readAll() below takes all of its
    // bytes into memory.
    if (info.size() > OV_ExcelBook::MaxFileBytes)
        return fail(QStringLiteral("file too large: %1").arg(fileName));
    const QByteArray path = QFile::encodeName(fileName);
    const int rc = freexl_open(path.constData(), &m_handle);
    if (rc != FREEXL_OK) {
        release();
        return fail(QStringLiteral("cannot read the workbook %1 (freexl error %2)").arg(fileName).arg(rc));
    }
    QFile file(fileName);
    // A file that cannot be opened here does not fail the load: the list stays empty, and
    // getSheet() then delivers freexl's cells alone.
    m_formulaCells = file.open(QIODevice::ReadOnly) ? OV_XlsFormulaCells::read(file.readAll())
                                                    : QList<OV_XlsFormulaCells::SheetCells>();
    unsigned int count = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return fail(QStringLiteral("cannot read the worksheets of %1").arg(fileName));
    for (unsigned short i = 0; i < count; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(m_handle, i, &name) != FREEXL_OK)
            return fail(QStringLiteral("cannot read the worksheets of %1").arg(fileName));
        // A sheet without a name still gets an entry, an empty one, so that the position in
        // m_sheetNames stays freexl's sheet index.
        m_sheetNames << QString::fromUtf8(name ? name : "");
    }
    return true;
}

bool OV_XlsFreexlBook::getSheet(int index, OV_ExcelSheet &sheet)
{
    sheet.clear();
    m_error.clear();
    // This case returns false with an empty errorMessage(), unlike the failures below.
    if (!m_handle || index < 0 || index >= m_sheetNames.size())
        return false;
    if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK)
        return fail(QStringLiteral("cannot select worksheet %1").arg(index));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(m_handle, &rows, &cols) != FREEXL_OK)
        return fail(QStringLiteral("cannot read worksheet %1").arg(index));
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue value;
            // A cell freexl cannot deliver is skipped; the rest of the sheet is still read.
            if (freexl_get_cell_value(m_handle, r, c, &value) != FREEXL_OK)
                continue;
            OV_ExcelSheet::Cell cell;
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell.type = OV_ExcelSheet::CellNumber;
                cell.number = value.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                cell.type = OV_ExcelSheet::CellNumber;
                cell.number = value.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell.type = OV_ExcelSheet::CellString;
                cell.text = QString::fromUtf8(value.value.text_value);
                break;
            case FREEXL_CELL_DATE:
                cell.type = OV_ExcelSheet::CellNumber;
                // Dates and times carry their value as text: number is not set here, and kind
                // tells them from plain numbers.
                cell.kind = OV_ExcelSheet::DateNumber;
                cell.text = xlsbook::dateText(value.value.text_value, false);
                break;
            case FREEXL_CELL_DATETIME:
                cell.type = OV_ExcelSheet::CellNumber;
                cell.kind = OV_ExcelSheet::DateTimeNumber;
                cell.text = xlsbook::dateText(value.value.text_value, true);
                break;
            case FREEXL_CELL_TIME:
                cell.type = OV_ExcelSheet::CellNumber;
                cell.kind = OV_ExcelSheet::TimeNumber;
                cell.text = QString::fromUtf8(value.value.text_value);
                break;
            default:
                break;
            }
            if (!sheet.setCell(int(r), c, cell))
                return fail(QStringLiteral("worksheet %1 has too many cells").arg(index));
        }
    }
    // value() gives an empty map for an index beyond the list, so the loop then does nothing.
    const OV_XlsFormulaCells::SheetCells formulas = m_formulaCells.value(index);
    for (auto it = formulas.cbegin(); it != formulas.cend(); ++it) {
        // The key packs the row above the low 16 bits and the column into them: 0x00020003 is row
        // 2, column 3, both from 0. This loop runs after freexl's cells because those positions
        // were empty there.
        if (!sheet.setCell(int(it.key() >> 16), int(it.key() & 0xFFFF), it.value()))
            return fail(QStringLiteral("worksheet %1 has too many cells").arg(index));
    }
    return true;
}

bool OV_XlsFreexlBook::fail(const QString &message)
{
    m_error = message;
    return false;
}
