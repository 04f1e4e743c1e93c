/*
 * Stores the cells of one worksheet and gives them back by type or as import text. setCell fills
 * row lists that are padded with empty cells, counts those cells and widens the used range. The
 * readers go through cell(), which answers null outside the stored cells, so a wrong position
 * reads as empty. The static functions turn format ids, format codes and day numbers into the
 * kinds and texts that number cells carry.
 */
#include "import/excel/OV_ExcelSheet.h"

#include "import/OV_NumberText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

bool OV_ExcelSheet::setCell(int row, int col, const Cell &value)
{
    // Negative positions and empty cells are dropped but count as success, since false means only
    // that the sheet is full. An empty cell therefore does not erase a stored one.
    if (row < 0 || col < 0)
        return true;
    if (value.type == CellEmpty)
        return true;
    QList<Cell> &cells = m_rows[row];
    if (col >= cells.size()) {
        // Padding counts towards the limit: a first cell in column 9 of a new row adds 10 cells.
        // The test comes before the resize, so a far column takes no memory first.
        const qsizetype grow = col + 1 - cells.size();
        if (m_cells + grow > MaxCells)
            return false;
        m_cells += grow;
        cells.resize(col + 1);
    }
    cells[col] = value;
    // Equal bounds mean that nothing is stored yet. The first cell sets the range outright; taking
    // the minimum with the initial 0 would always start it at row 0 and column 0.
    if (m_lastRow == m_firstRow) {
        m_firstRow = row;
        m_lastRow = row + 1;
        m_firstCol = col;
        m_lastCol = col + 1;
    } else {
        m_firstRow = qMin(m_firstRow, row);
        m_lastRow = qMax(m_lastRow, row + 1);
        m_firstCol = qMin(m_firstCol, col);
        m_lastCol = qMax(m_lastCol, col + 1);
    }
    return true;
}

void OV_ExcelSheet::clear()
{
    *this = OV_ExcelSheet();
}

const OV_ExcelSheet::Cell *OV_ExcelSheet::cell(int row, int col) const
{
    // The lookup does not create the row. The pointer it leads to holds only until the sheet is
    // changed.
    const auto it = m_rows.constFind(row);
    if (it == m_rows.cend() || col < 0 || col >= it->size())
        return nullptr;
    return &it->at(col);
}

bool OV_ExcelSheet::isFormula(int row, int col) const
{
    const Cell *c = cell(row, col);
    return c && c->formula;
}

OV_ExcelSheet::CellType OV_ExcelSheet::cellType(int row, int col) const
{
    const Cell *c = cell(row, col);
    return c ? c->type : CellEmpty;
}

QString OV_ExcelSheet::readStr(int row, int col) const
{
    const Cell *c = cell(row, col);
    return c && c->type == CellString ? c->text : QString();
}

double OV_ExcelSheet::readNum(int row, int col) const
{
    const Cell *c = cell(row, col);
    return c && c->type == CellNumber ? c->number : 0.0;
}

bool OV_ExcelSheet::readBool(int row, int col) const
{
    const Cell *c = cell(row, col);
    return c && c->type == CellBoolean && c->number != 0;
}

QString OV_ExcelSheet::errorValue(int row, int col) const
{
    const Cell *c = cell(row, col);
    return c && c->type == CellError ? c->text : QString();
}

QString OV_ExcelSheet::cellText(int row, int col) const
{
    const Cell *c = cell(row, col);
    if (!c)
        return QString();
    switch (c->type) {
    case CellNumber:
        // A date or time uses the text stored with the cell and falls back to the plain number
        // when there is none.
        return c->kind == PlainNumber || c->text.isEmpty() ? numberText(c->number) : c->text;
    case CellString:
        return c->text.trimmed();
    case CellBoolean:
        return c->number != 0 ? QStringLiteral("true") : QStringLiteral("false");
    // An error cell gives an empty text here; its error value comes from errorValue.
    case CellEmpty:
    case CellError:
        break;
    }
    return QString();
}

QStringList OV_ExcelSheet::rowTexts(int row) const
{
    if (!m_rows.contains(row))
        return {};
    QStringList texts;
    texts.reserve(m_lastCol - m_firstCol);
    bool any = false;
    // Position i is column m_firstCol + i, so rows with content give lists of equal length. Cells
    // with only blanks, or with an error, do not make a row count as filled.
    for (int c = m_firstCol; c < m_lastCol; ++c) {
        texts << cellText(row, c);
        any = any || !texts.constLast().isEmpty();
    }
    return any ? texts : QStringList();
}

QString OV_ExcelSheet::numberText(double value)
{
    return importNumberText(value);
}

QString OV_ExcelSheet::serialText(double serial, NumberKind kind, bool date1904)
{
    // Values that are not finite must leave before the casts below; negative and too large ones
    // also come back as plain numbers.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return numberText(serial);
    double days = std::floor(serial);
    qint64 seconds = qint64(std::llround((serial - days) * 86400.0));
    // Rounding can reach a full day: 1.999999 gives 86400 seconds, which becomes day 2 at
    // 00:00:00. QTime would wrap to midnight and the date would stay a day behind.
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    // Whole days are dropped for a time: 1.5 gives "12:00:00".
    if (kind == TimeNumber)
        return time.toString(QStringLiteral("hh:mm:ss"));
    QDate date;
    const qint64 d = qint64(days);
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(d);
    } else if (d == 60) {
        // The 1900 system counts a 29 February 1900 that never was.
        return QStringLiteral("29.02.1900");
    } else {
        // The base moves by one day after day 60: 59 is 28.02.1900 and 61 is 01.03.1900.
        date = d < 60 ? QDate(1899, 12, 31).addDays(d) : QDate(1899, 12, 30).addDays(d);
    }
    if (kind == DateTimeNumber)
        return date.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
            + time.toString(QStringLiteral("hh:mm:ss"));
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

OV_ExcelSheet::NumberKind OV_ExcelSheet::builtinFormatKind(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36)
        || (id >= 50 && id <= 58))
        return OV_ExcelSheet::DateNumber;
    if (id == 22)
        return OV_ExcelSheet::DateTimeNumber;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47) || id == 32 || id == 33)
        return OV_ExcelSheet::TimeNumber;
    return OV_ExcelSheet::PlainNumber;
}

// Looks at the letters of the first section only and notes date and time parts apart, so
// "dd.mm.yyyy hh:mm" gives both.
OV_ExcelSheet::NumberKind OV_ExcelSheet::formatKind(const QString &code)
{
    bool date = false;
    bool time = false;
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        // The character after one of these is skipped with it, so an escaped "d" does not make a
        // date.
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
            continue;
        }
        if (c == u'[') {
            ++bracket;
            continue;
        }
        if (c == u']') {
            bracket = qMax(0, bracket - 1);
            continue;
        }
        if (bracket)
            continue;
        if (c == u';')
            break; // the first section decides
        // An "m" is a month unless an hour or second came before it: "mm/yy" is a date, while
        // "hh:mm" stays a time.
        const QChar l = c.toLower();
        if (l == u'd' || l == u'y')
            date = true;
        else if (l == u'h' || l == u's')
            time = true;
        else if (l == u'm')
            date = date || !time;
    }
    if (date && time)
        return OV_ExcelSheet::DateTimeNumber;
    if (date)
        return OV_ExcelSheet::DateNumber;
    if (time)
        return OV_ExcelSheet::TimeNumber;
    return OV_ExcelSheet::PlainNumber;
}
