// The .xls reader process: reads the workbook named by its one argument
// through freexl and writes the cells of its sheets to standard output
// (OV_XlsCellStream). The import starts it with limits on time and memory,
// so a damaged workbook can only end this process.

#include "OV_XlsFreexlBook.h"

#include "import/excel/OV_XlsCellStream.h"

#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace {

bool writeOut(const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
}

int finish(bool written)
{
    return std::fflush(stdout) == 0 && written ? 0 : 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // Nothing of the starting process beyond the standard channels.
    close_range(3, ~0U, 0);
    if (argc != 2) {
        std::fputs("usage: OrvItemvaultXlsReader <workbook.xls>\n", stderr);
        return 64;
    }
    std::setvbuf(stdout, nullptr, _IOFBF, 64 * 1024);
    bool written = writeOut(OV_XlsCellStream::mark());
    OV_XlsFreexlBook book;
    if (!book.load(QFile::decodeName(argv[1]))) {
        writeOut(OV_XlsCellStream::failure(book.errorMessage()));
        finish(written);
        return 1;
    }
    const QStringList names = book.sheetNames();
    written = written && writeOut(OV_XlsCellStream::begin(names));
    for (int i = 0; i < names.size() && written; ++i) {
        OV_ExcelSheet sheet;
        if (!book.getSheet(i, sheet)) {
            writeOut(OV_XlsCellStream::failure(book.errorMessage()));
            finish(written);
            return 1;
        }
        written = OV_XlsCellStream::sheet(sheet, writeOut);
    }
    written = written && writeOut(OV_XlsCellStream::end());
    return finish(written);
}
