#pragma once
// The cells of an .xls workbook that freexl leaves empty: the cached
// results of formulas (number, text, boolean, error) and boolean and error
// constants. Read from the workbook's BIFF5/BIFF8 records inside the
// compound file; everything else is freexl's.

#include "import/excel/OV_ExcelSheet.h"

#include <QByteArray>
#include <QHash>
#include <QList>

namespace OV_XlsFormulaCells {

// Cells of one worksheet by (row << 16 | column).
using SheetCells = QHash<quint64, OV_ExcelSheet::Cell>;

inline quint64 cellKey(quint32 row, quint16 col)
{
    return (quint64(row) << 16) | col;
}

// One entry per worksheet in the workbook's sheet order; empty when the
// file is no compound file with a workbook stream.
QList<SheetCells> read(const QByteArray &file);

// The text Excel shows for a BIFF error code ("#DIV/0!" for 7).
QString errorText(int code);

} // namespace OV_XlsFormulaCells
