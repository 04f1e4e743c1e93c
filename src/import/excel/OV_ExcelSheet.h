#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One worksheet read into memory: the cells that hold something, by row and
// column (from 0). Rows and columns between them read as empty, so sparse
// sheets keep their positions.
class OV_ExcelSheet
{
public:
    enum CellType { CellEmpty, CellNumber, CellString, CellBoolean, CellError };
    // How a number cell is formatted.
    enum NumberKind { PlainNumber, DateNumber, DateTimeNumber, TimeNumber };

    struct Cell
    {
        CellType type = CellEmpty;
        NumberKind kind = PlainNumber;
        bool formula = false;
        double number = 0;
        QString text; // strings; the formatted text of date numbers
    };

    // Cells a sheet may hold (dense within each row).
    static constexpr qsizetype MaxCells = 10'000'000;

    // False when the sheet would grow past MaxCells.
    bool setCell(int row, int col, const Cell &cell);
    void clear();

    // Bounds of the used range; the "last" values are one past the end.
    int firstRow() const { return m_firstRow; }
    int lastRow() const { return m_lastRow; }
    int firstCol() const { return m_firstCol; }
    int lastCol() const { return m_lastCol; }

    bool isFormula(int row, int col) const;
    CellType cellType(int row, int col) const;
    QString readStr(int row, int col) const;
    double readNum(int row, int col) const;
    bool readBool(int row, int col) const;
    // The error value of an error cell ("#DIV/0!"); empty for other cells.
    QString errorValue(int row, int col) const;

    // The import text of a cell: numbers keep their value ("3.99",
    // "4006381333931"), dates "dd.MM.yyyy", booleans "true"/"false",
    // formulas their cached value; trimmed.
    QString cellText(int row, int col) const;
    // The texts of firstCol..lastCol-1; empty when no cell of the row holds
    // anything.
    QStringList rowTexts(int row) const;

    // What a built-in number format id shows: a date, a time or a number.
    static NumberKind builtinFormatKind(int id);
    // A format code with day, month or year parts is a date; with hours or
    // seconds a time. Quoted texts, escapes and [..] sections do not count.
    static NumberKind formatKind(const QString &code);

    // Calls f(row, column, cell) for each cell that holds something, row
    // by row.
    template<typename F>
    void forEachCell(F f) const
    {
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            for (qsizetype c = 0; c < it->size(); ++c) {
                if (it->at(c).type != CellEmpty)
                    f(it.key(), int(c), it->at(c));
            }
        }
    }

    static QString numberText(double value);
    // A serial day number of the 1900 (or 1904) date system as text.
    static QString serialText(double serial, NumberKind kind, bool date1904);

private:
    const Cell *cell(int row, int col) const;

    QMap<int, QList<Cell>> m_rows;
    qsizetype m_cells = 0;
    int m_firstRow = 0;
    int m_lastRow = 0;
    int m_firstCol = 0;
    int m_lastCol = 0;
};
