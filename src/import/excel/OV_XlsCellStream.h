#pragma once
// The cells of an .xls workbook as the reader process writes them to its
// standard output and the import reads them back. Little-endian records
// after an 8-byte mark:
//   'B' u32 sheet count, then that many texts: the sheet names (first record)
//   'S' the next sheet begins
//   'C' u32 row, u32 column, u8 type, u8 number kind, u8 formula (0/1),
//       f64 number, text: one cell of the current sheet
//   'F' text: the reader failed, why (last record)
//   'Z' the end, after one 'S' per sheet (last record)
// A text is a u32 byte count and that many bytes of UTF-8.

#include "core/items/OV_Result.h"
#include "import/excel/OV_ExcelSheet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace OV_XlsCellStream {

// Longest text taken, in bytes.
constexpr quint32 MaxTextBytes = 1024 * 1024;

struct Book
{
    QStringList sheetNames;
    QList<OV_ExcelSheet> sheets;
    // The reader's own failure text ('F'); the lists are then empty.
    QString failure;
};

// The parts of a stream, in order: mark(), begin(names), per sheet sheet(),
// end(); a failure() may take the place of any part after mark().
QByteArray mark();
QByteArray begin(const QStringList &sheetNames);
QByteArray failure(const QString &text);
QByteArray end();
// One sheet's 'S' and cell records, handed to write in pieces of about
// 64 KiB; false when write fails.
template<typename Write>
bool sheet(const OV_ExcelSheet &sheet, Write write);
void appendCell(QByteArray &out, int row, int col, const OV_ExcelSheet::Cell &cell);

// Reads a whole stream; an error, with the reason, for anything malformed:
// a wrong mark, a cut or unknown record, a value out of range, text that is
// no UTF-8, a missing or early end, bytes after the end.
OV_Result<Book> decode(QByteArrayView data);

template<typename Write>
bool sheet(const OV_ExcelSheet &sheet, Write write)
{
    QByteArray out("S");
    bool written = true;
    sheet.forEachCell([&](int row, int col, const OV_ExcelSheet::Cell &cell) {
        appendCell(out, row, col, cell);
        if (out.size() >= 64 * 1024) {
            written = written && write(out);
            out.clear();
        }
    });
    return write(out) && written;
}

} // namespace OV_XlsCellStream
