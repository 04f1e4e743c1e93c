// libFuzzer target: the structure check of .xls files (compound files), and
// the decoder of what the .xls reader process writes, on the same bytes
// behind the stream's mark. A stream that decodes must encode and decode
// again to the same cells.

#include "import/excel/OV_CompoundFileCheck.h"
#include "import/excel/OV_ExcelSheet.h"
#include "import/excel/OV_XlsCellStream.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Input bytes go to the compound file check and, behind the mark, to the cell stream decoder. What
// decodes without a failure text is written again by encode, decoded a second time and compared
// sheet by sheet with sameCells; a difference aborts. encode takes its parts in the order mark,
// sheet names, cells, end, and the decoder has to accept that order.
QByteArray encode(const OV_XlsCellStream::Book &book)
{
    QByteArray out = OV_XlsCellStream::mark() + OV_XlsCellStream::begin(book.sheetNames);
    for (const OV_ExcelSheet &sheet : book.sheets) {
        OV_XlsCellStream::sheet(sheet, [&](const QByteArray &part) {
            out += part;
            return true;
        });
    }
    return out + OV_XlsCellStream::end();
}

// Equal means the same cells in the same order at the same places, and the same used area.
bool sameCells(const OV_ExcelSheet &a, const OV_ExcelSheet &b)
{
    QList<OV_ExcelSheet::Cell> left;
    QList<OV_ExcelSheet::Cell> right;
    QList<qint64> leftAt;
    QList<qint64> rightAt;
    a.forEachCell([&](int r, int c, const OV_ExcelSheet::Cell &cell) {
        left.append(cell);
        // Row and column share one number: row 2, column 3 gives 131075. This is unambiguous for
        // columns from 0 to 65535.
        leftAt.append(qint64(r) << 16 | c);
    });
    b.forEachCell([&](int r, int c, const OV_ExcelSheet::Cell &cell) {
        right.append(cell);
        rightAt.append(qint64(r) << 16 | c);
    });
    // Equal position lists also have equal length, so right.at(i) below stays in range.
    if (leftAt != rightAt)
        return false;
    for (qsizetype i = 0; i < left.size(); ++i) {
        const OV_ExcelSheet::Cell &x = left.at(i);
        const OV_ExcelSheet::Cell &y = right.at(i);
        // Numbers are compared by their bytes: a NaN matches itself, which == would deny, and -0.0
        // differs from 0.0.
        if (x.type != y.type || x.kind != y.kind || x.formula != y.formula || x.text != y.text
            || memcmp(&x.number, &y.number, sizeof x.number) != 0)
            return false;
    }
    return a.firstRow() == b.firstRow() && a.lastRow() == b.lastRow() && a.firstCol() == b.firstCol()
           && a.lastCol() == b.lastCol();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The verdict does not matter here; the check only has to survive the bytes.
    static_cast<void>(OV_CompoundFileCheck::check(bytes));

    const OV_Result<OV_XlsCellStream::Book> decoded
        = OV_XlsCellStream::decode(QByteArray(OV_XlsCellStream::mark() + bytes.toByteArray()));
    // A book with a failure text is left out, because encode does not write that text.
    if (!decoded || !decoded->failure.isEmpty())
        return 0;
    const OV_XlsCellStream::Book &book = *decoded;
    const OV_Result<OV_XlsCellStream::Book> again = OV_XlsCellStream::decode(encode(book));
    // The sheet counts must agree before the loop uses one index for both books.
    if (!again || again->sheetNames != book.sheetNames || again->sheets.size() != book.sheets.size())
        abort();
    for (qsizetype i = 0; i < book.sheets.size(); ++i) {
        if (!sameCells(book.sheets.at(i), again->sheets.at(i)))
            abort();
    }
    return 0;
}
